#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/input/gamepad.h"
#include "engine/input/keyboard.h"

namespace eng {

// Lets keys and pad buttons click the button on its object, so screens made
// for fingers work from a desk too. It presses only what a finger on the
// button's middle would reach: a popup's panel walls off the screen behind
// it, and a button shown in this frame (not laid out yet) ignores the press
// that showed it, so one Return does not run through two screens.
//
// A screen's back or close button sets `back` instead of listing keys: it
// answers every press that means back (engine/input/back_key.h), so no popup
// can miss one of them. What sits under it learns through BackTaken() that
// this press is a button's, not its own.
class KeyShortcut : public Component {
  public:
    std::vector<Key> keys;
    std::vector<PadButton> pads;
    bool back = false;  // the screen's back / close button

    void Update() override;
    // True when one of its keys or pad buttons went down this frame.
    bool Pressed() const;
    // True when a back or close button a finger could reach is on screen: a
    // back press this frame is that button's.
    static bool BackTaken(const World& world);
};

}  // namespace eng
