#pragma once

namespace eng {

class Keyboard;
class Gamepads;

// The one "back" a player has on every screen: Android's back key (SDL hands
// it to the game instead of closing the activity), Escape and Backspace on a
// desk, B on a pad. A screen's close or back button answers it; what is left
// over (the main menu's exit question) reads it here too, so all of them
// agree on which presses mean back.
bool BackWentDown(const Keyboard* keyboard, const Gamepads* pads);

}  // namespace eng
