/*
 * Maps SDL key codes to the engine's keys: letters, digits and F1 to F12 by their offset in a run,
 * the others one by one.
 */
#include "engine/app/sdl_keys.h"

namespace eng {

std::optional<Key> KeyFromSdl(SDL_Keycode code) {
    // Holds only while Key lists its letters in SDL's unbroken order: SDLK_c is SDLK_a + 2, so it
    // gives Key::A + 2. Digits and F keys need the same.
    if (code >= SDLK_a && code <= SDLK_z) return static_cast<Key>(static_cast<int>(Key::A) + (code - SDLK_a));
    if (code >= SDLK_0 && code <= SDLK_9)
        return static_cast<Key>(static_cast<int>(Key::Num0) + (code - SDLK_0));
    if (code >= SDLK_F1 && code <= SDLK_F12)
        return static_cast<Key>(static_cast<int>(Key::F1) + (code - SDLK_F1));
    switch (code) {
        case SDLK_LEFT:
            return Key::Left;
        case SDLK_RIGHT:
            return Key::Right;
        case SDLK_UP:
            return Key::Up;
        case SDLK_DOWN:
            return Key::Down;
        case SDLK_SPACE:
            return Key::Space;
        case SDLK_RETURN:
            return Key::Return;
        case SDLK_ESCAPE:
            return Key::Escape;
        case SDLK_TAB:
            return Key::Tab;
        case SDLK_BACKSPACE:
            return Key::Backspace;
        case SDLK_LSHIFT:
            return Key::LeftShift;
        case SDLK_RSHIFT:
            return Key::RightShift;
        case SDLK_LALT:
            return Key::LeftAlt;
        case SDLK_LCTRL:
            return Key::LeftCtrl;
        case SDLK_AC_BACK:
            return Key::AndroidBack;
    }
    // Right Alt and right Ctrl, among others, end here, and PumpEvents then reports nothing.
    return std::nullopt;
}

}  // namespace eng
