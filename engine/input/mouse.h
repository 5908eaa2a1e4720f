#pragma once

#include <array>
#include <glm/vec2.hpp>

namespace eng {

enum class MouseButton { Left, Middle, Right, Count };

// The mouse of a desktop run, with the same frame-edge model as the keyboard:
// reports between frames become this frame's went-down / went-up edges, and
// motion and wheel steps add up into this frame's deltas. Positions are
// pixels, origin bottom-left, y up (as touches).
class Mouse {
  public:
    void ReportMove(glm::vec2 position);
    void ReportButton(MouseButton button, bool down);
    void ReportWheel(glm::vec2 steps);  // x right, y away from the user
    void ReleaseAll();
    void BeginFrame();

    glm::vec2 position() const { return position_; }
    glm::vec2 delta() const { return delta_; }  // pixels moved this frame
    glm::vec2 scroll() const { return scroll_; }
    bool present() const { return present_; }  // reported at least once
    bool Held(MouseButton b) const { return held_[Index(b)]; }
    bool WentDown(MouseButton b) const { return down_[Index(b)]; }
    bool WentUp(MouseButton b) const { return up_[Index(b)]; }

  private:
    static size_t Index(MouseButton b) { return static_cast<size_t>(b); }
    static constexpr size_t kCount = static_cast<size_t>(MouseButton::Count);
    glm::vec2 position_{0.0f}, pendingPosition_{0.0f}, delta_{0.0f}, scroll_{0.0f}, pendingScroll_{0.0f};
    bool present_ = false;
    std::array<bool, kCount> held_{}, down_{}, up_{}, pendingDown_{}, pendingUp_{};
};

}  // namespace eng
