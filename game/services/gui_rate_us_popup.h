#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace eng {
class Registry;
}

// A rate popup on chosen menu starts ("OC" 3, 10, 20, 30). The counter
// advances on every other menu start and on the popup's own buttons.
class GUIRateUsPopup : public eng::Component {
  public:
    eng::ObjectRef RtUspanel;
    void Start() override;
    void ClickGo();
    void ClickClose();
    static void Register(eng::Registry& registry);
};
