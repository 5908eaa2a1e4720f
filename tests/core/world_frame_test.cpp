// The frame as a whole: its phases and hooks, the fixed-step clock, the moments
// the preference store is committed, asynchronous scene loads and lookups.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

#include "tests/support/world_fixture.h"

namespace eng::test {
namespace {

using ::testing::ElementsAre;

constexpr const char* kScene = R"({"objects": [
  {"name": "T", "tag": "Player", "components": [{"type": "Recorder"}], "children": [
    {"name": "Hidden", "tag": "Player", "active": false},
    {"name": "Shown", "tag": "Player"}]},
  {"name": "Off", "active": false, "children": [{"name": "Deep"}]}
]})";

constexpr const char* kOther = R"({"objects": [{"name": "O", "components": [{"type": "Recorder"}]}]})";

class FakePhysics : public PhysicsHook {
  public:
    explicit FakePhysics(std::vector<std::string>& log) : log_(log) {}
    void Step(double) override { log_.push_back("physics.Step"); }
    void DeliverCallbacks() override { log_.push_back("physics.Deliver"); }

  private:
    std::vector<std::string>& log_;
};

const char* CommitName(CommitPoint p) {
    switch (p) {
        case CommitPoint::EndOfFrame:
            return "commit.EndOfFrame";
        case CommitPoint::Pause:
            return "commit.Pause";
        case CommitPoint::SceneChange:
            return "commit.SceneChange";
        case CommitPoint::Quit:
            return "commit.Quit";
    }
    return "?";
}

class Frame : public WorldTest {
  protected:
    Frame() {
        AddScene("S", kScene);
        AddScene("Other", kOther);
        world.onCommitPoint = [this](CommitPoint p) { log.push_back(CommitName(p)); };
    }
};

TEST_F(Frame, PhasesRunInOrderWithPhysicsAfterEachFixedStep) {
    Load("S");
    FakePhysics physics(log);
    world.SetPhysics(&physics);
    Frames(1);
    Take();
    Rec("T").Invoke("Ping", 0.0f);
    World::FrameHooks hooks{[this] { log.push_back("input"); }, [this] { log.push_back("render"); }};
    world.Frame(2.0 / 60.0, hooks);
    EXPECT_THAT(Take(), ElementsAre("input", "T.FixedUpdate", "physics.Step", "physics.Deliver",
                                    "T.FixedUpdate", "physics.Step", "physics.Deliver", "T.Update", "T.Ping",
                                    "T.LateUpdate", "render", "commit.EndOfFrame"));
    world.SetPhysics(nullptr);
}

TEST_F(Frame, FixedStepsFollowTheAccumulatedTime) {
    Load("S");
    struct Case {
        double timeScale;
        double frameDt;
        int frames;
        uint64_t fixedSteps;
    };
    const Case cases[] = {
        {1.0, 1.0 / 60.0, 600, 600},  // headless: exactly one a frame, for as long as it runs
        {1.0, 1.0 / 120.0, 10, 5},
        {0.5, 1.0 / 60.0, 10, 5},
        {0.0, 1.0 / 60.0, 10, 0},
        {1.0, 10.0 / 60.0, 1, 5},  // a slow frame stops at maxFixedStepsPerFrame...
        {1.0, 1.0 / 60.0, 1, 1},   // ...and drops the rest instead of catching up later
        // Frames that are not whole steps: the leftover carries over exactly, so
        // the fifth frame of 0.02 s completes the sixth step on the dot.
        {1.0, 0.025, 4, 6},
        {1.0, 0.02, 5, 6},
        {1.0, 0.02, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "scale " << c.timeScale << ", dt " << c.frameDt);
        world.time().timeScale = c.timeScale;
        const uint64_t before = world.time().fixedStepCount();
        for (int i = 0; i < c.frames; ++i)
            world.Frame(c.frameDt);
        EXPECT_EQ(world.time().fixedStepCount() - before, c.fixedSteps);
    }
    EXPECT_EQ(world.time().maxFixedStepsPerFrame, 5);
}

// An hour of headless frames: the clocks are counts of steps, so nothing
// drifts and a timed call set then still lands on its step.
TEST_F(Frame, AnHourOfFramesIsExactlyAnHourOnEveryClock) {
    Load("S");
    const Time& t = world.time();
    const uint64_t steps = t.fixedStepCount(), frames = t.frameCount();
    const double start = t.time();
    for (int i = 0; i < 60 * 3600; ++i)
        world.Frame(1.0 / 60.0);
    EXPECT_EQ(t.fixedStepCount() - steps, 216000u);
    EXPECT_EQ(t.frameCount() - frames, 216000u);
    EXPECT_EQ(t.time() - start, 3600.0);
    EXPECT_EQ(t.unscaledTime(), t.time());
    EXPECT_EQ(t.deltaTime(), 1.0 / 60.0);

    Take();
    Rec("T").Invoke("Ping", 0.1f);  // 6 steps, although the float lies above 0.1
    for (int frame = 1; frame <= 6; ++frame) {
        world.Frame(1.0 / 60.0);
        EXPECT_THAT(Take({"Ping"}), ::testing::SizeIs(frame == 6 ? 1 : 0)) << "frame " << frame;
    }
}

TEST(TimeTicks, SecondsBecomeTheNearestWholeStep) {
    const struct {
        double seconds;
        int64_t ticks;
    } cases[] = {
        {0.1f, 6},   {0.8f, 48},  {0.3f, 18},        {2.0, 120},
        {1.5, 90},   {5.1f, 306}, {0.004, 0},  // under half a step: due at once
        {0.0125, 1}, {-1.0, 0},   {std::nan(""), 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SecondsToTicks(c.seconds), c.ticks) << c.seconds;
    EXPECT_GT(SecondsToTicks(1e300), 0) << "a huge delay stays huge, never wraps";
}

TEST_F(Frame, CommitsAtEndOfFramePauseSceneChangeAndQuit) {
    Load("S");
    Take();
    Frames(1);
    world.ApplicationPause(true);
    world.ApplicationPause(false);
    world.LoadScene("Other");
    Frames(1);
    world.Shutdown();
    world.Frame(1.0 / 60.0);  // after the end: nothing runs any more
    EXPECT_THAT(Take({"EndOfFrame", "Pause", "SceneChange", "Quit", "OnDestroy"}),
                ElementsAre("commit.EndOfFrame", "commit.Pause", "commit.SceneChange", "T.OnDestroy",
                            "commit.EndOfFrame", "O.OnDestroy", "commit.Quit"));
}

Sequence Waits(Recorder& r, decltype(WaitSeconds(0)) wait, const char* after) {
    co_await std::move(wait);
    r.Record(after);
}

// Held frames (an ad on screen, the app away) take input and draw, and the
// store is still committed; no clock moves and nothing that waits on one runs,
// however many there are. The first frame after runs everything that was due.
TEST_F(Frame, HeldFramesMoveNoClockAndRunNoStepTimerOrSequence) {
    Load("S");
    Frames(3);
    Recorder& t = Rec("T");
    t.Invoke("Ping", 0.0f);
    t.StartSequence(Waits(t, WaitSeconds(0.0), "scaled"));
    t.StartSequence(Waits(t, WaitRealtime(0.0), "real"));
    t.StartSequence(Waits(t, NextFrame(1), "frame"));
    const Time& time = world.time();
    const double scaled = time.time(), real = time.unscaledTime();
    const uint64_t steps = time.fixedStepCount(), frames = time.frameCount();
    Take();
    World::FrameHooks hooks{[this] { log.push_back("input"); }, [this] { log.push_back("render"); }};
    for (int i = 0; i < 600; ++i)
        world.HeldFrame(hooks);
    const auto held = Take();
    ASSERT_EQ(held.size(), 3u * 600u);
    EXPECT_THAT(std::vector(held.begin(), held.begin() + 3),
                ElementsAre("input", "render", "commit.EndOfFrame"));
    EXPECT_EQ(time.time(), scaled);
    EXPECT_EQ(time.unscaledTime(), real);
    EXPECT_EQ(time.fixedStepCount(), steps);
    EXPECT_EQ(time.frameCount(), frames);
    EXPECT_EQ(time.deltaTime(), 0.0);
    EXPECT_EQ(time.unscaledDeltaTime(), 0.0);
    EXPECT_EQ(world.pendingInvokes(), 1u);
    EXPECT_EQ(world.runningSequences(), 3u);

    world.Frame(1.0 / 60.0);
    EXPECT_THAT(Take({"Update", "Ping", "scaled", "real", "frame"}),
                ElementsAre("T.Update", "T.Ping", "T.scaled", "T.real", "T.frame"));
    EXPECT_EQ(time.fixedStepCount() - steps, 1u) << "no catching up on the held frames";
}

TEST_F(Frame, AsyncLoadReportsProgressOverFramesThenReplacesTheScene) {
    Load("S");
    auto op = world.LoadSceneAsync("Other");
    ASSERT_FALSE(op->isDone);
    std::vector<float> progress{op->progress};
    int frames = 0;
    while (!op->isDone && frames < 20) {
        EXPECT_EQ(world.activeSceneName(), "S");
        EXPECT_NE(world.Find("T"), nullptr);
        Frames(1);
        ++frames;
        progress.push_back(op->progress);
    }
    ASSERT_TRUE(op->isDone);
    EXPECT_FALSE(op->failed);
    EXPECT_EQ(op->progress, 1.0f);
    EXPECT_EQ(world.activeSceneName(), "Other");
    EXPECT_EQ(world.Find("T"), nullptr);
    EXPECT_NE(world.Find("O"), nullptr);
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_GE(std::count_if(progress.begin(), progress.end(), [](float p) { return p > 0.0f && p < 1.0f; }),
              2);
    Take();
    Frames(1);
    EXPECT_THAT(Take({"Start", "Update"}), ElementsAre("O.Start", "O.Update"));
}

TEST_F(Frame, AsyncLoadSupersededByAnotherLoadFailsAndLeavesNothingBehind) {
    Load("S");
    auto first = world.LoadSceneAsync("Other");
    Frames(1);
    world.LoadScene("S");
    EXPECT_TRUE(first->isDone);
    EXPECT_TRUE(first->failed);
    Frames(1);
    EXPECT_EQ(world.activeSceneName(), "S");
    EXPECT_EQ(world.Find("O"), nullptr);
    EXPECT_THAT(Take({"O.Awake"}), ::testing::IsEmpty());
}

TEST_F(Frame, LookupsSeeOnlyObjectsActiveInTheHierarchy) {
    Load("S");
    EXPECT_NE(world.Find("T"), nullptr);
    EXPECT_NE(world.Find("Shown"), nullptr);
    EXPECT_NE(world.Find("T/Shown"), nullptr);
    EXPECT_EQ(world.Find("Hidden"), nullptr);
    EXPECT_EQ(world.Find("T/Hidden"), nullptr);
    EXPECT_EQ(world.Find("Deep"), nullptr);  // active itself, under an inactive parent
    EXPECT_NE(world.FindByPath("Off/Deep"), nullptr);
    EXPECT_EQ(world.FindWithTag("Player"), world.Find("T"));
    EXPECT_EQ(world.FindGameObjectsWithTag("Player").size(), 2u);

    Obj("T").SetActive(false);
    EXPECT_EQ(world.FindWithTag("Player"), nullptr);
    EXPECT_EQ(world.Find("Shown"), nullptr);
    Obj("Off").SetActive(true);
    EXPECT_EQ(world.Find("Deep"), &Obj("Off/Deep"));
}

}  // namespace
}  // namespace eng::test
