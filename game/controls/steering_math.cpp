/*
 * Pure functions that turn a finger position, held buttons or a tilt reading into steering values;
 * the caller keeps the eased value between frames.
 */
#include "game/controls/steering_math.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace steering {

std::optional<float> PivotAngle(glm::vec2 pivot, glm::vec2 finger) {
    const glm::vec2 d = pivot - finger;
    if (!(d.x != 0.0f || d.y != 0.0f) || !std::isfinite(d.x) || !std::isfinite(d.y)) return std::nullopt;
    const float phi = std::atan2(d.y, d.x) * 180.0f / std::numbers::pi_v<float>;
    // Doubling makes opposite fingers agree: left gives phi 0, right gives 180, and both end at
    // 180.
    float a = std::fmod(180.0f - 2.0f * phi, 360.0f);
    if (a < 0.0f) a += 360.0f;
    return a;
}

float EaseLeftRight(float value, bool left, bool right, float dt) {
    auto lerp = [](float a, float b, float t) { return a + (b - a) * std::clamp(t, 0.0f, 1.0f); };
    // Right wins when both are held. The clamp makes a reversal start from centre: -90 becomes 0
    // at once.
    if (right) return std::clamp(lerp(value, 360.0f, dt * 1.5f), 0.0f, 360.0f);
    if (left) return std::clamp(lerp(value, -360.0f, dt * 1.5f), -360.0f, 0.0f);
    return lerp(value, 0.0f, dt * 20.5f);
}

float TiltWithDeadZone(float g, float deadZone) {
    deadZone = std::clamp(deadZone, 0.0f, 0.9f);
    const float over = std::abs(g) - deadZone;
    if (over <= 0.0f) return 0.0f;
    // With a zone of 0.2, a reading of -0.6 gives -(0.4 / 0.8) = -0.5.
    return std::copysign(over / (1.0f - deadZone), g);
}

}  // namespace steering
