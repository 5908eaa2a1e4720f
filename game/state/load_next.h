#pragma once

#include "engine/core/component.h"

namespace eng {
class Registry;
}

// The loading screen's delayed loader: each time its object is shown it waits
// 1.5 s of real time (so it also runs while the game is paused) and then opens
// the menu or the level scene.
class LoadNext : public eng::Component {
  public:
    bool Tuning = false;  // true: the screen leads to "Main"; false: to "Game"

    void OnEnable() override;
    // Loads at once, without the wait and without telling the menu.
    void checkscene();

    static void Register(eng::Registry& registry);

  private:
    eng::Sequence Delayed();
};
