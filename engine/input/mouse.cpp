/*
 * Gathers mouse reports between frames and publishes them in BeginFrame as position, motion,
 * scroll and button edges. Held buttons change at once.
 */
#include "engine/input/mouse.h"

namespace eng {

void Mouse::ReportMove(glm::vec2 position) {
    if (!present_) position_ = position;  // the first report is no motion
    pendingPosition_ = position;
    present_ = true;
}

void Mouse::ReportButton(MouseButton button, bool down) {
    const size_t i = Index(button);
    if (held_[i] == down) return;
    held_[i] = down;
    (down ? pendingDown_ : pendingUp_)[i] = true;
}

void Mouse::ReportWheel(glm::vec2 steps) {
    pendingScroll_ += steps;
}

void Mouse::ReleaseAll() {
    for (size_t i = 0; i < kCount; ++i)
        if (held_[i]) ReportButton(static_cast<MouseButton>(i), false);
}

void Mouse::BeginFrame() {
    // Measured before position_ moves on, so several moves in one gap give their net distance: 10
    // to 15 to 12 is 2.
    delta_ = pendingPosition_ - position_;
    if (present_) position_ = pendingPosition_;
    scroll_ = pendingScroll_;
    pendingScroll_ = glm::vec2(0.0f);
    down_ = pendingDown_;
    up_ = pendingUp_;
    pendingDown_.fill(false);
    pendingUp_.fill(false);
}

}  // namespace eng
