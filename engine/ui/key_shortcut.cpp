#include "engine/ui/key_shortcut.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/widgets.h"

namespace eng {

bool KeyShortcut::Pressed() const {
    if (const auto* kb = world().service<Keyboard>())
        for (Key k : keys)
            if (kb->WentDown(k)) return true;
    if (const auto* pad = world().service<Gamepads>())
        for (PadButton b : pads)
            if (pad->WentDown(b)) return true;
    return false;
}

void KeyShortcut::Update() {
    if (!Pressed()) return;
    const auto* ui = world().service<UiSystem>();
    if (!ui || !ui->Reachable(gameObject())) return;
    if (auto* button = gameObject().GetComponent<Button>()) button->Click();
}

}  // namespace eng
