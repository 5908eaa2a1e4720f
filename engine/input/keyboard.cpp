/*
 * Tracks which keys are held and turns changes between frames into edges. Report updates the held
 * state at once and marks a pending edge; BeginFrame moves pending edges into the ones WentDown
 * and WentUp read, then clears them. Names map to keys by position in one table.
 */
#include "engine/input/keyboard.h"

#include "engine/input/enum_names.h"

namespace eng {
namespace {

// The order must match Key, since the index is the enum value; the assert below checks only the
// count.
constexpr const char* kNames[] = {
    "a",         "b",      "c",      "d",     "e",     "f",   "g",    "h",     "i",      "j",      "k",
    "l",         "m",      "n",      "o",     "p",     "q",   "r",    "s",     "t",      "u",      "v",
    "w",         "x",      "y",      "z",     "0",     "1",   "2",    "3",     "4",      "5",      "6",
    "7",         "8",      "9",      "left",  "right", "up",  "down", "space", "return", "escape", "tab",
    "backspace", "lshift", "rshift", "lctrl", "lalt",  "f1",  "f2",   "f3",    "f4",     "f5",     "f6",
    "f7",        "f8",     "f9",     "f10",   "f11",   "f12", "back",
};
static_assert(std::size(kNames) == static_cast<size_t>(Key::Count));

}  // namespace

std::optional<Key> KeyFromName(std::string_view name) {
    return EnumFromName<Key>(kNames, name);
}

const char* KeyName(Key key) {
    return kNames[static_cast<size_t>(key)];
}

void Keyboard::Report(Key key, bool down) {
    const size_t i = Index(key);
    if (held_[i] == down) return;  // key repeat
    held_[i] = down;
    (down ? pendingDown_ : pendingUp_)[i] = true;
}

void Keyboard::BeginFrame() {
    down_ = pendingDown_;
    up_ = pendingUp_;
    pendingDown_.fill(false);
    pendingUp_.fill(false);
}

void Keyboard::ReleaseAll() {
    // Goes through Report so that released keys still give an up edge next frame.
    for (size_t i = 0; i < kCount; ++i)
        if (held_[i]) Report(static_cast<Key>(i), false);
}

}  // namespace eng
