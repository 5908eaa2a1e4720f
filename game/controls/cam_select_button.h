#pragma once

#include "engine/core/component.h"
#include "engine/core/event.h"

namespace eng {
class Registry;
}

// The HUD's camera button.
class CamSelectButton : public eng::Component {
  public:
    static inline eng::Event<CamSelectButton> ChangeCam;  // the player asked for the next camera

    void OnClick();

    static void Register(eng::Registry& registry);
};
