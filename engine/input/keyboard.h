#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace eng {

// Keys the game and the scenario runner know by name ("w", "left", "escape", "f8", ...).
enum class Key : int {
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Num0,
    Num1,
    Num2,
    Num3,
    Num4,
    Num5,
    Num6,
    Num7,
    Num8,
    Num9,
    Left,
    Right,
    Up,
    Down,
    Space,
    Return,
    Escape,
    Tab,
    Backspace,
    LeftShift,
    RightShift,
    LeftCtrl,
    LeftAlt,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    AndroidBack,
    Count
};

std::optional<Key> KeyFromName(std::string_view name);
const char* KeyName(Key key);

// Key state for one world. The platform (or a script) reports presses between
// frames; BeginFrame, run in the frame's input phase, turns them into this
// frame's went-down / went-up edges, so a press made before a frame is seen by
// exactly that frame's steps.
class Keyboard {
  public:
    void Report(Key key, bool down);
    void BeginFrame();
    void ReleaseAll();

    bool Held(Key key) const { return held_[Index(key)]; }
    bool WentDown(Key key) const { return down_[Index(key)]; }
    bool WentUp(Key key) const { return up_[Index(key)]; }

  private:
    static size_t Index(Key key) { return static_cast<size_t>(key); }
    static constexpr size_t kCount = static_cast<size_t>(Key::Count);
    std::array<bool, kCount> held_{}, down_{}, up_{}, pendingDown_{}, pendingUp_{};
};

}  // namespace eng
