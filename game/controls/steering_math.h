#pragma once

#include <glm/vec2.hpp>
#include <optional>

// The arithmetic of the touch steering panel, apart from its widgets so that
// it can be checked on its own.
namespace steering {

// The wheel pivot's angle for a finger, degrees 0..360: the pivot is turned a
// half-turn about the in-plane axis from the finger to the pivot, whose z
// angle is 180 - 2 * atan2(d.y, d.x). Screen points, y up. None for a finger
// exactly on the pivot, where the axis has no direction.
std::optional<float> PivotAngle(glm::vec2 pivot, glm::vec2 finger);

// One frame of the button style's eased steering: toward +-360 by dt * 1.5
// while a button is held, toward 0 by dt * 20.5 when none is. The fraction is
// kept to 0..1, so a frame of a tenth of a second or longer lands on the
// target instead of overshooting it frame after frame.
float EaseLeftRight(float value, bool left, bool right, float dt);

// A tilt reading (g) with the dead zone taken out: held within `deadZone` of
// level it is 0, beyond it grows from 0 so that +-1 g still reads +-1.
float TiltWithDeadZone(float g, float deadZone);

}  // namespace steering
