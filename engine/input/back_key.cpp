#include "engine/input/back_key.h"

#include "engine/input/gamepad.h"
#include "engine/input/keyboard.h"

namespace eng {

bool BackWentDown(const Keyboard* keyboard, const Gamepads* pads) {
    if (keyboard)
        for (Key k : {Key::AndroidBack, Key::Escape, Key::Backspace})
            if (keyboard->WentDown(k)) return true;
    return pads && pads->WentDown(PadButton::B);
}

}  // namespace eng
