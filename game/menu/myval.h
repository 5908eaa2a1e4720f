#pragma once

#include <memory>

#include "engine/core/component.h"

namespace eng {
class Registry;
class Label;
}  // namespace eng

// One button of the menu's level grid. Its second child is the lock overlay,
// and the overlay's second child the video badge of the level a video unlocks.
class Myval : public eng::Component {
  public:
    std::shared_ptr<eng::Label> LevelText;
    int MyLevNum = 0;
    bool _canBeUnlocked = false;

    void OnEnable() override;

    // Numbers the button from its place among the pages and captions it.
    void Reset();
    void CheckIfUnlocked();
    void Play_lev();
    void UnlockLevelForAd();

    static void Register(eng::Registry& registry);
};
