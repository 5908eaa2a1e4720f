#pragma once

#include <vector>

namespace eng {
class WheelCollider;
}

// What the tuning screen and the radius changer both do to a truck's wheels.
// The visual wheels are modelled at `meshRadius`, so they scale by the ratio;
// a scale of the radius itself would draw a 0.4 m wheel at a sixth of its size.
void ScaleVisualWheels(const std::vector<eng::WheelCollider*>& wheels, float radius, float meshRadius);
// A new radius resets and restarts each wheel (the costly change; springs
// take effect on the next physics step by themselves), then scales the looks.
void ResizeWheels(const std::vector<eng::WheelCollider*>& wheels, float radius, float meshRadius);
