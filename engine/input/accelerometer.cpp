#include "engine/input/accelerometer.h"

#include <algorithm>
#include <cmath>

#include "engine/input/gamepad.h"
#include "engine/input/keyboard.h"

namespace eng {

void Accelerometer::Report(const glm::vec3& g) {
    pending_ = g;
    hasReading_ = true;
}

void Accelerometer::BeginFrame(const Keyboard* keyboard, const Gamepads* gamepads) {
    reading_ = pending_;
    value_ = reading_;
    float x = 0.0f, y = 0.0f;
    if (keyboard) {
        x += (keyboard->Held(Key::L) ? 1.0f : 0.0f) - (keyboard->Held(Key::J) ? 1.0f : 0.0f);
        y += (keyboard->Held(Key::I) ? 1.0f : 0.0f) - (keyboard->Held(Key::K) ? 1.0f : 0.0f);
    }
    if (gamepads) {
        x += gamepads->Axis(PadAxis::LeftX);
        y -= gamepads->Axis(PadAxis::LeftY);  // stick y is down-positive
    }
    if (x == 0.0f && y == 0.0f) return;
    // A tilt, not a shove: the vector keeps about 1 g as the device turns.
    x = std::clamp(x, -1.0f, 1.0f);
    y = std::clamp(y, -1.0f, 1.0f);
    const float z2 = std::max(0.0f, 1.0f - x * x - y * y);
    value_ = {x, y, -std::sqrt(z2)};
}

}  // namespace eng
