// Tween timing on scaled time, the one finished notification, reset and
// playing forward again.

#include "engine/ui/tween.h"

#include "tests/ui/ui_fixture.h"

namespace eng::test {
namespace {

// Steps tweens frame by frame and compares blended values and finish counts with hand-worked
// timings. The fixture builds a panel whose alpha fades in over half a second, rewound and started
// again once the duration is set. Its ending is heard in two ways: a binding that counts into the
// object's Counter, and a signal that raises a local count.
class TweenTiming : public UiTest {
  protected:
    TweenTiming() {
        fade = world.CreateObject("Fade", root.get());
        panel = fade->AddComponent<Panel>();
        fade->AddComponent<Counter>();
        tween = fade->AddComponent<TweenAlpha>();  // plays on enable: from 0 now
        tween->duration = 0.5f;
        tween->ResetToBeginning();
        tween->PlayForward();
        tween->onFinished = {Binding{fade, "Counter", "OnClick", {}}};
        // The connection is declared last, so it is destroyed before the count that this lambda
        // writes to.
        heard = tween->finished.Connect([this] { ++raised; });
    }
    int Notified() const { return fade->GetComponent<Counter>()->clicks; }

    ObjectRef fade;
    std::shared_ptr<Panel> panel;
    std::shared_ptr<TweenAlpha> tween;
    int raised = 0;
    ScopedConnection heard;
};

TEST_F(TweenTiming, ReachesItsEndAtItsDurationAndNotifiesOnce) {
    EXPECT_EQ(panel->alpha, 0.0f);
    Frame();
    // One frame is 1/60 s of a 0.5 s fade: (1/60) / 0.5 = 1/30.
    EXPECT_NEAR(panel->alpha, 1.0f / 30.0f, 1e-5);
    for (int i = 1; i < 29; ++i)
        Frame();
    EXPECT_LT(panel->alpha, 1.0f);
    EXPECT_EQ(Notified(), 0);
    Frame();  // frame 30: 0.5 s of 1/60 s frames
    EXPECT_EQ(panel->alpha, 1.0f);
    EXPECT_FALSE(tween->playing());
    EXPECT_EQ(Notified(), 1);
    EXPECT_EQ(raised, 1);
    for (int i = 0; i < 10; ++i)
        Frame();
    EXPECT_EQ(Notified(), 1);
    EXPECT_EQ(raised, 1);
}

TEST_F(TweenTiming, RunsOnScaledTimeAndStandsStillAtTimeScaleZero) {
    world.time().timeScale = 0.0;
    for (int i = 0; i < 100; ++i)
        Frame();
    EXPECT_EQ(panel->alpha, 0.0f);
    world.time().timeScale = 0.5;
    // Each frame now adds 1/120 s, so 59 frames reach about 0.492 s, just short of 0.5.
    for (int i = 0; i < 59; ++i)
        Frame();
    EXPECT_LT(panel->alpha, 1.0f);
    Frame();  // 60 frames at half speed
    EXPECT_EQ(panel->alpha, 1.0f);
    EXPECT_EQ(Notified(), 1);
}

TEST_F(TweenTiming, ResetGoesBackAndPlayForwardRunsAndNotifiesAgain) {
    // Forty frames run past the end at frame 30, so the first notification is already part of the
    // 2 expected below.
    for (int i = 0; i < 40; ++i)
        Frame();
    tween->ResetToBeginning();
    EXPECT_EQ(panel->alpha, 0.0f);
    Frame();
    EXPECT_EQ(panel->alpha, 0.0f);  // reset stops it
    tween->PlayForward();
    for (int i = 0; i < 30; ++i)
        Frame();
    EXPECT_EQ(panel->alpha, 1.0f);
    EXPECT_EQ(Notified(), 2);
    // PlayForward at the end starts over rather than finishing at once.
    tween->PlayForward();
    Frame();
    // One frame from the start gives about 0.033; a tween left at its end would still read 1.
    EXPECT_LT(panel->alpha, 0.1f);
}

TEST_F(TweenTiming, ADelayWaitsAndAColourTweenBlendsTheGraphicsColour) {
    ObjectRef o = world.CreateObject("Tint", root.get());
    auto label = o->AddComponent<Label>();
    auto tc = o->AddComponent<TweenColor>();
    tc->from = {1, 0, 0, 1};
    tc->to = {0, 0, 1, 1};
    tc->duration = 1.0f;
    tc->delay = 0.5f;
    tc->ResetToBeginning();
    tc->PlayForward();
    for (int i = 0; i < 30; ++i)
        Frame();
    EXPECT_NEAR(label->color.x, 1.0f, 1e-4);
    EXPECT_NEAR(label->color.z, 0.0f, 1e-4);
    for (int i = 0; i < 30; ++i)
        Frame();
    // The first 30 frames used up the delay, so these 30 are half of the one-second blend: red
    // falls from 1 to 0.5 and blue rises from 0 to 0.5.
    EXPECT_NEAR(label->color.x, 0.5f, 1e-4);
    EXPECT_NEAR(label->color.z, 0.5f, 1e-4);
}

}  // namespace
}  // namespace eng::test
