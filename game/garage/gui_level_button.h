#pragma once

#include <memory>

#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace eng {
class Registry;
class Label;
}  // namespace eng

// One button of the garage's numbered level list.
class GUILevelButton : public eng::Component {
  public:
    int levelNo = 1;
    std::shared_ptr<eng::Label> lvNumber;
    eng::ObjectRef lockObj, playObj;
    bool clickEn = false;

    void Awake() override;
    void Start() override;
    void OnClick();

    static void Register(eng::Registry& registry);
};
