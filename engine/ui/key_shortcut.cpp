#include "engine/ui/key_shortcut.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/input/back_key.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/widgets.h"

namespace eng {

bool KeyShortcut::Pressed() const {
    const auto* kb = world().service<Keyboard>();
    const auto* pad = world().service<Gamepads>();
    if (back && BackWentDown(kb, pad)) return true;
    if (kb)
        for (Key k : keys)
            if (kb->WentDown(k)) return true;
    if (pad)
        for (PadButton b : pads)
            if (pad->WentDown(b)) return true;
    return false;
}

bool KeyShortcut::BackTaken(const World& world) {
    const auto* ui = world.service<UiSystem>();
    if (!ui) return false;
    return world.FindFirst(
               [ui](GameObject& o) {
                   const auto* shortcut = o.GetComponent<KeyShortcut>();
                   return shortcut && shortcut->back && shortcut->enabled() && ui->Reachable(o);
               },
               true) != nullptr;
}

void KeyShortcut::Update() {
    if (!Pressed()) return;
    const auto* ui = world().service<UiSystem>();
    if (!ui || !ui->Reachable(gameObject())) return;
    if (auto* button = gameObject().GetComponent<Button>()) button->Click();
}

}  // namespace eng
