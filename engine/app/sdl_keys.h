#pragma once

#include <SDL_keycode.h>

#include <optional>

#include "engine/input/keyboard.h"

namespace eng {

// The game's key for an SDL key code, when it has one.
std::optional<Key> KeyFromSdl(SDL_Keycode code);

}  // namespace eng
