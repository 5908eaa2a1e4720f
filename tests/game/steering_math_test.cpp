// The touch panel's arithmetic: the pivot angle a finger gives, the button
// style's easing (with long frames), and the tilt's dead zone.
#include <gtest/gtest.h>

#include <cmath>

#include "game/controls/steering_math.h"

namespace {

struct PivotCase {
    glm::vec2 finger;  // relative to the pivot, screen pixels, y up
    float angle;       // degrees 0..360
};

TEST(SteeringMath, PivotAngleIsTwiceTheFingersTurnFromTheTop) {
    // A finger turning clockwise from the top turns the pivot's angle up at
    // twice its own rate, wrapping at the top and at the bottom.
    const PivotCase cases[] = {
        {{0, 100}, 0.0f},    {{70.71f, 70.71f}, 90.0f},   {{100, 0}, 180.0f},        {{0, -100}, 0.0f},
        {{-100, 0}, 180.0f}, {{-70.71f, 70.71f}, 270.0f}, {{17.36f, 98.48f}, 20.0f},
    };
    const glm::vec2 pivot{400, 300};
    for (const PivotCase& c : cases) {
        const auto a = steering::PivotAngle(pivot, pivot + c.finger);
        ASSERT_TRUE(a.has_value());
        const float diff = std::fmod(*a - c.angle + 540.0f, 360.0f) - 180.0f;
        EXPECT_NEAR(diff, 0.0f, 0.05f) << c.finger.x << ", " << c.finger.y << " gave " << *a;
        EXPECT_GE(*a, 0.0f);
        EXPECT_LT(*a, 360.0f);
    }
}

TEST(SteeringMath, AFingerOnThePivotHasNoAngle) {
    EXPECT_FALSE(steering::PivotAngle({200, 200}, {200, 200}).has_value());
    EXPECT_FALSE(steering::PivotAngle({200, 200}, {NAN, 200}).has_value());
    EXPECT_TRUE(steering::PivotAngle({200, 200}, {200.001f, 200}).has_value());
}

TEST(SteeringMath, ButtonEasingHoldsItsRangeAndLongFramesLandOnTheTarget) {
    struct Case {
        float from;
        bool left, right;
        float dt;
        float expect;
    };
    const Case cases[] = {
        {0, false, true, 1.0f / 60, 9.0f},  // 2.5 % of 360
        {0, true, false, 1.0f / 60, -9.0f},
        {0, true, true, 1.0f / 60, 9.0f},         // right wins
        {100, false, false, 1.0f / 60, 65.833f},  // 34 % back
        {100, false, false, 0.2f, 0.0f},          // a long frame stops at 0, not at -310
        {-300, false, false, 5.0f, 0.0f},
        {350, false, true, 2.0f, 360.0f},      // the fraction is at most 1
        {-200, false, true, 1.0f / 60, 0.0f},  // from the other side: clamped to the right half
        {200, false, false, 0.0f, 200.0f},     // a paused frame changes nothing
    };
    for (const Case& c : cases)
        EXPECT_NEAR(steering::EaseLeftRight(c.from, c.left, c.right, c.dt), c.expect, 0.01f)
            << c.from << " " << c.left << c.right << " dt " << c.dt;

    float v = 0.0f;
    for (int i = 0; i < 60; ++i)
        v = steering::EaseLeftRight(v, true, false, 1.0f / 60);
    EXPECT_NEAR(v, -281.2f, 0.1f);  // 360 * (1 - 0.975^60)
}

TEST(SteeringMath, TiltDeadZoneSteersNothingNearLevelAndAllAtOneG) {
    struct Case {
        float g, expect;
    };
    const Case cases[] = {{0.0f, 0.0f}, {0.05f, 0.0f},  {-0.08f, 0.0f}, {0.54f, 0.5f},
                          {1.0f, 1.0f}, {-1.0f, -1.0f}, {1.5f, 1.5435f}};
    for (const Case& c : cases)
        EXPECT_NEAR(steering::TiltWithDeadZone(c.g, 0.08f), c.expect, 1e-3f) << c.g;
    EXPECT_FLOAT_EQ(steering::TiltWithDeadZone(0.3f, 0.0f), 0.3f);
}

}  // namespace

#include "game/controls/hud_scale.h"

namespace {

TEST(HudScale, ControlsGrowOnSmallPhonesAndKeepTheirSizeOnTablets) {
    struct Case {
        const char* screen;
        float dpi, canvasScale, expect;
    };
    // Canvas scale: screen pixels per reference pixel of the 1920 x 1080 HUD.
    const Case cases[] = {
        {"6-inch 2400 x 1080 phone", 439.0f, 1.0f, 1.317f},
        {"5.5-inch 2400 x 1080 phone", 478.0f, 1.0f, 1.434f},
        {"4.7-inch 1334 x 750 phone", 326.0f, 0.694f, 1.409f},
        {"10-inch 2048 x 1536 tablet", 256.0f, 1.067f, 1.0f},
        {"desktop monitor", 96.0f, 0.667f, 1.0f},
        {"tiny watch-like screen", 600.0f, 0.3f, 1.5f},  // capped so the layout still fits
        {"density unknown", 0.0f, 1.0f, 1.0f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(HudScale::ScaleFor(c.dpi, c.canvasScale, 0.003f, 1.5f), c.expect, 0.005f) << c.screen;
}

}  // namespace
