#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace eng {
class Registry;
}

// Asks before the game quits. The back key (Escape on a desk) opens it from
// the menu's home screens: those whose buttons in `homeButtons` a finger can
// reach, so a screen or popup with its own Back takes the key first.
class GUIExitSystem : public eng::Component {
  public:
    eng::ObjectRef mainPanel, popupPanel, exitButtonObj;
    bool en = false;  // automatic opening armed
    std::vector<eng::ObjectRef> homeButtons;

    void Awake() override;
    void Update() override;
    void OpenPopup();
    void ClickYes();
    void ClickNo();
    static void Register(eng::Registry& registry);
};
