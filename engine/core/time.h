#pragma once

#include <cstdint>

namespace eng {

// The clocks of one world. Seconds as doubles so that long soak runs keep
// sub-millisecond precision.
struct Time {
    double deltaTime = 0.0;          // scaled length of this frame (the fixed step while in the fixed phase)
    double unscaledDeltaTime = 0.0;  // real length of this frame
    double timeScale = 1.0;          // 0 stops fixed steps and scaled timers
    double fixedDeltaTime = 1.0 / 60.0;
    double time = 0.0;          // scaled seconds since start
    double unscaledTime = 0.0;  // real seconds since start
    uint64_t frameCount = 0;
    uint64_t fixedStepCount = 0;
    int maxFixedStepsPerFrame = 5;  // a slow frame drops time instead of spiralling
};

}  // namespace eng
