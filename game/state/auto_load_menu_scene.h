#pragma once

#include "engine/core/component.h"

namespace eng {
class Registry;
}

// The boot scene's loader: counts launches, then opens the menu after 5 s of
// game time.
class AutoLoadMenuScene : public eng::Component {
  public:
    void Start() override;

    static void Register(eng::Registry& registry);

  private:
    eng::Sequence OpenMenu();
};
