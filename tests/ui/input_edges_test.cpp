// The input devices' frame-edge model: what one frame sees of the reports
// made before it.

#include <gtest/gtest.h>

#include "engine/input/input_devices.h"

namespace eng {
namespace {

// Keeps the order of touches(), so comparing the result with a list checks how many touches there
// are as well as their phases.
std::vector<TouchPhase> Phases(const Touches& t) {
    std::vector<TouchPhase> out;
    for (const Touch& touch : t.touches())
        out.push_back(touch.phase);
    return out;
}

TEST(TouchEdges, AFingerBeginsMovesStaysAndEndsOneFrameEach) {
    Touches t;
    t.Down(7, {10, 10});
    t.Move(7, {12, 10});  // moved before its first frame: still Began
    t.BeginFrame();
    ASSERT_EQ(t.touchCount(), 1);
    EXPECT_EQ(t.touches()[0].phase, TouchPhase::Began);
    EXPECT_EQ(t.touches()[0].position, glm::vec2(12, 10));
    EXPECT_EQ(t.touches()[0].fingerId, 0);

    // The delta is measured from the position the last frame showed, not from the first Down: (20,
    // 15) - (12, 10) = (8, 5).
    t.Move(7, {20, 15});
    t.BeginFrame();
    EXPECT_EQ(t.touches()[0].phase, TouchPhase::Moved);
    EXPECT_EQ(t.touches()[0].deltaPosition, glm::vec2(8, 5));

    t.BeginFrame();
    EXPECT_EQ(t.touches()[0].phase, TouchPhase::Stationary);
    EXPECT_EQ(t.touches()[0].deltaPosition, glm::vec2(0, 0));

    t.Up(7, {20, 15});
    t.BeginFrame();
    EXPECT_EQ(Phases(t), std::vector<TouchPhase>{TouchPhase::Ended});
    // An ended touch stays listed for exactly one frame, so a reader can see the Ended phase
    // before the touch is gone.
    t.BeginFrame();
    EXPECT_EQ(t.touchCount(), 0);
}

TEST(TouchEdges, ATapBetweenTwoFramesIsSeenBeganThenEnded) {
    Touches t;
    t.Down(1, {5, 5});
    // Both reports arrive before one BeginFrame. The release has to wait for the following frame,
    // or the tap would never show as Began.
    t.Up(1, {5, 5});
    t.BeginFrame();
    EXPECT_EQ(Phases(t), std::vector<TouchPhase>{TouchPhase::Began});
    t.BeginFrame();
    EXPECT_EQ(Phases(t), std::vector<TouchPhase>{TouchPhase::Ended});
    t.BeginFrame();
    EXPECT_EQ(t.touchCount(), 0);
}

TEST(TouchEdges, FingerIdsAreSmallAndTheLowestFreeIsReused) {
    Touches t;
    t.Down(100, {0, 0});
    t.Down(200, {0, 0});
    t.BeginFrame();
    EXPECT_EQ(t.touches()[1].fingerId, 1);
    t.Up(100, {0, 0});
    t.BeginFrame();  // 100 shows Ended: its id is still taken
    // By the frame that first shows finger 300, finger 100 has been dropped and id 0 is free
    // again. Finger 200 keeps id 1 throughout.
    t.Down(300, {0, 0});
    t.BeginFrame();
    // Find takes the small finger id, not the 100 or 300 passed to Down. The assertion stops the
    // test before a null result is dereferenced.
    ASSERT_NE(t.Find(0), nullptr);
    EXPECT_EQ(t.Find(0)->phase, TouchPhase::Began);  // the new finger took id 0
    EXPECT_EQ(t.Find(1)->phase, TouchPhase::Stationary);
    // Reports for fingers that never went down here are ignored.
    t.Move(999, {1, 1});
    t.Up(999, {1, 1});
    t.BeginFrame();
    EXPECT_EQ(t.touchCount(), 2);
}

TEST(TouchEdges, CancelAllEndsEveryFingerAsCanceled) {
    Touches t;
    t.Down(1, {0, 0});
    t.Down(2, {0, 0});
    t.BeginFrame();
    t.CancelAll();
    t.BeginFrame();
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(Phases(t), (std::vector<TouchPhase>{TouchPhase::Canceled, TouchPhase::Canceled}));
    // Canceled touches are still listed in this frame, yet they no longer count as down.
    EXPECT_FALSE(t.IsDown(1));
}

TEST(MouseAndPadEdges, PressesBecomeThisFramesEdgesAndMotionAddsUp) {
    Mouse m;
    m.ReportMove({10, 10});
    // This frame makes (10, 10) the starting point for the next delta.
    m.BeginFrame();
    m.ReportMove({14, 13});
    m.ReportMove({20, 18});
    m.ReportWheel({0, 1});
    m.ReportWheel({0, 2});
    m.ReportButton(MouseButton::Left, true);
    m.BeginFrame();
    // Two moves in one frame give the whole distance, (20, 18) - (10, 10); the two wheel reports
    // are summed, 1 + 2 = 3.
    EXPECT_EQ(m.delta(), glm::vec2(10, 8));
    EXPECT_EQ(m.scroll(), glm::vec2(0, 3));
    EXPECT_TRUE(m.WentDown(MouseButton::Left));
    // With no new reports, the press edge, motion and scroll clear, while the button stays held.
    m.BeginFrame();
    EXPECT_FALSE(m.WentDown(MouseButton::Left));
    EXPECT_TRUE(m.Held(MouseButton::Left));
    EXPECT_EQ(m.delta(), glm::vec2(0, 0));
    EXPECT_EQ(m.scroll(), glm::vec2(0, 0));

    Gamepads g;
    g.ReportButton(3, PadButton::A, true);  // not connected yet: ignored
    g.Connected(3, "pad");
    g.Connected(3, "pad");  // reported twice at start
    EXPECT_EQ(g.count(), 1);
    g.ReportButton(3, PadButton::A, true);
    g.ReportAxis(3, PadAxis::LeftX, 0.1f);  // inside the dead zone
    g.ReportAxis(3, PadAxis::LeftY, -1.0f);
    g.BeginFrame();
    EXPECT_TRUE(g.WentDown(PadButton::A));
    EXPECT_EQ(g.Axis(PadAxis::LeftX), 0.0f);
    EXPECT_FLOAT_EQ(g.Axis(PadAxis::LeftY), -1.0f);
    // Takes effect without another BeginFrame: the held button and the pushed axis read as
    // released at once.
    g.Disconnected(3);
    EXPECT_FALSE(g.Held(PadButton::A));
    EXPECT_EQ(g.Axis(PadAxis::LeftY), 0.0f);
}

TEST(AccelerometerEdges, KeysTiltWhileHeldThenTheLastReadingReturns) {
    InputDevices in;
    in.BeginFrame();
    EXPECT_EQ(in.accelerometer.acceleration(), Accelerometer::kFlat);
    in.accelerometer.Report({0.25f, 0.0f, -0.9f});
    EXPECT_EQ(in.accelerometer.acceleration(), Accelerometer::kFlat);  // not before the frame
    in.BeginFrame();
    EXPECT_EQ(in.accelerometer.acceleration(), glm::vec3(0.25f, 0.0f, -0.9f));

    // Key tilt replaces the device's reading instead of adding to it: z goes from -0.9 to 0.
    in.keyboard.Report(Key::L, true);
    in.BeginFrame();
    EXPECT_FLOAT_EQ(in.accelerometer.acceleration().x, 1.0f);
    EXPECT_FLOAT_EQ(in.accelerometer.acceleration().z, 0.0f);
    in.keyboard.Report(Key::I, true);
    in.BeginFrame();  // both axes at once stay a unit-ish tilt, clamped
    EXPECT_FLOAT_EQ(in.accelerometer.acceleration().y, 1.0f);
    in.keyboard.Report(Key::L, false);
    in.keyboard.Report(Key::I, false);
    // No new reading is reported here, so the one from before the keys must have been kept.
    in.BeginFrame();
    EXPECT_EQ(in.accelerometer.acceleration(), glm::vec3(0.25f, 0.0f, -0.9f));
}

}  // namespace
}  // namespace eng
