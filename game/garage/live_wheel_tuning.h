#pragma once

#include <vector>

namespace eng {
class WheelCollider;
}

// One slider of a tuning that the wheels follow live: its value now and the
// value last put on the wheels, both fields of the component that owns it.
struct TrackedSlider {
    float value;
    float& applied;
};

// The four sliders of a live wheel tuning.
struct WheelSliders {
    TrackedSlider radius, springLength, springStrength, rimOffset;
};

// What the sliders stand for on every wheel at their values now.
struct WheelSetting {
    float radius;        // m
    float springLength;  // m
    float springForce;   // N
    float rimOffset;     // m, outward
};

// Puts on the wheels what each slider moved since the last call stands for,
// and takes its value as applied. Only a changed radius resets and restarts
// the wheels: that is the costly one, and the others take effect on the next
// physics step by themselves.
void ApplyMovedSliders(const std::vector<eng::WheelCollider*>& wheels, const WheelSliders& sliders,
                       const WheelSetting& setting, float meshRadius);
