// Timed calls by name and step sequences, on scaled and real time. Each case
// records which frame every call or sequence step landed in ("3:T.Ping" = in
// frame 3 after the load, at 60 frames a second; frame 0 = when it was set up).

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/support/world_fixture.h"

namespace eng::test {
namespace {

constexpr const char* kScene = R"({"objects": [
  {"name": "T", "components": [{"type": "Recorder"}]},
  {"name": "U", "components": [{"type": "Recorder"}]}
]})";

using Wait = decltype(WaitSeconds(0));

Sequence Around(Recorder& r, Wait wait) {
    r.Record("begin");
    co_await std::move(wait);
    r.Record("end");
}

Sequence Ticks(Recorder& r, int n) {
    for (int i = 0; i < n; ++i) {
        r.Record("tick");
        co_await NextFrame();
    }
}

class Timed;
struct TimedCase {
    const char* name;
    double timeScale;
    std::function<void(Timed&)> setup;  // before frame 1; may arm actions for later frames
    int frames;
    std::vector<std::string> expected;  // frame steps (Update, ...) left out
    size_t invokesLeft = 0;
    size_t sequencesLeft = 0;
};

void PrintTo(const TimedCase& c, std::ostream* os) {
    *os << c.name;
}

class Timed : public WorldTest, public ::testing::WithParamInterface<TimedCase> {
  public:
    using WorldTest::Rec;
    World& w() { return world; }
    size_t frame = 0;

    // The log since the last call, each line prefixed with the current frame.
    void Stamp(std::vector<std::string>& into) {
        for (const auto& line : log)
            into.push_back(std::to_string(frame) + ":" + line);
        log.clear();
    }
};

const std::vector<TimedCase> kCases = {
    {"InvokeRunsAfterScaledDelay", 1.0, [](Timed& t) { t.Rec("T").Invoke("Ping", 0.05f); }, 5, {"3:T.Ping"}},
    {"InvokeWithZeroDelayRunsInTheFirstFrame",
     1.0,
     [](Timed& t) { t.Rec("T").Invoke("Ping", 0.0f); },
     2,
     {"1:T.Ping"}},
    {"SecondInvokeDoesNotCancelTheFirst",
     1.0,
     [](Timed& t) {
         t.Rec("T").Invoke("Ping", 0.1f);
         t.Rec("T").Invoke("Ping", 0.05f);
         t.Rec("T").Invoke("Pong", 0.05f);
     },
     8,
     {"3:T.Ping", "3:T.Pong", "6:T.Ping"}},
    {"InvokeFollowsTheTimeScale", 0.5, [](Timed& t) { t.Rec("T").Invoke("Ping", 0.05f); }, 8, {"6:T.Ping"}},
    {"InvokeWaitsWhileTimeIsStopped", 0.0, [](Timed& t) { t.Rec("T").Invoke("Ping", 0.01f); }, 5, {}, 1},
    {"InvokeIsDroppedWhenItsComponentIsDestroyed",
     1.0,
     [](Timed& t) {
         Recorder& r = t.Rec("T");
         r.Invoke("Ping", 0.05f);
         t.Rec("U").once["Update"] = [&t, &r] { t.w().Destroy(r); };
     },
     5,
     {"1:T.OnDisable", "1:T.OnDestroy"}},
    {"InvokeSurvivesDestroyOfAnotherComponent",
     1.0,
     [](Timed& t) {
         t.Rec("T").Invoke("Ping", 0.05f);
         t.Rec("U").once["Update"] = [&t] { t.w().Destroy(t.Rec("U")); };
     },
     5,
     {"1:U.OnDisable", "1:U.OnDestroy", "3:T.Ping"}},

    {"SequenceRunsToItsFirstWaitWhenStarted",
     1.0,
     [](Timed& t) { t.Rec("T").StartSequence(Around(t.Rec("T"), WaitSeconds(0.05))); },
     5,
     {"0:T.begin", "3:T.end"}},
    {"ScaledWaitFollowsTheTimeScale",
     0.5,
     [](Timed& t) { t.Rec("T").StartSequence(Around(t.Rec("T"), WaitSeconds(0.05))); },
     8,
     {"0:T.begin", "6:T.end"}},
    {"ScaledWaitStopsWithTime",
     0.0,
     [](Timed& t) { t.Rec("T").StartSequence(Around(t.Rec("T"), WaitSeconds(0.01))); },
     5,
     {"0:T.begin"},
     0,
     1},
    {"RealtimeWaitRunsWhileTimeIsStopped",
     0.0,
     [](Timed& t) { t.Rec("T").StartSequence(Around(t.Rec("T"), WaitRealtime(0.05))); },
     5,
     {"0:T.begin", "3:T.end"}},
    {"NextFrameResumesOncePerFrame",
     1.0,
     [](Timed& t) { t.Rec("T").StartSequence(Ticks(t.Rec("T"), 3)); },
     5,
     {"0:T.tick", "1:T.tick", "2:T.tick"}},
    {"NextFrameStartedInAStepResumesInTheFollowingFrame",
     1.0,
     [](Timed& t) {
         Recorder& r = t.Rec("T");
         r.once["Update"] = [&r] { r.StartSequence(Ticks(r, 2)); };
     },
     4,
     {"1:T.tick", "2:T.tick"}},
    {"NextFrameCountsFrames",
     1.0,
     [](Timed& t) { t.Rec("T").StartSequence(Around(t.Rec("T"), NextFrame(3))); },
     5,
     {"0:T.begin", "3:T.end"}},
    {"WaitUntilResumesInTheFirstFrameTheConditionHolds",
     1.0,
     [](Timed& t) {
         World& w = t.w();
         const uint64_t base = w.time().frameCount();
         t.Rec("T").StartSequence(
             Around(t.Rec("T"), WaitUntil([&w, base] { return w.time().frameCount() >= base + 4; })));
     },
     6,
     {"0:T.begin", "4:T.end"}},
    {"SequenceStopsWhenItsComponentIsDestroyed",
     1.0,
     [](Timed& t) {
         Recorder& r = t.Rec("T");
         r.StartSequence(Ticks(r, 10));
         r.StartSequence(Around(r, WaitRealtime(0.05)));
         t.Rec("U").once["Update"] = [&t, &r] { t.w().Destroy(r); };  // in frame 1, done at its end
     },
     5,
     {"0:T.tick", "0:T.begin", "1:T.tick", "1:T.OnDisable", "1:T.OnDestroy"}},
};

TEST_P(Timed, LandsInExpectedFrames) {
    AddScene("S", kScene);
    Load("S");
    Frames(1);  // everything started, so only what the case arms shows below
    log.clear();
    world.time().timeScale = GetParam().timeScale;

    std::vector<std::string> got;
    GetParam().setup(*this);
    Stamp(got);
    for (frame = 1; frame <= static_cast<size_t>(GetParam().frames); ++frame) {
        Frames(1);
        Stamp(got);
    }
    std::erase_if(got, [](const std::string& line) { return line.ends_with("Update"); });
    EXPECT_THAT(got, ::testing::ElementsAreArray(GetParam().expected));
    EXPECT_EQ(world.pendingInvokes(), GetParam().invokesLeft);
    EXPECT_EQ(world.runningSequences(), GetParam().sequencesLeft);
}

INSTANTIATE_TEST_SUITE_P(World, Timed, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<TimedCase>& p) {
                             return std::string(p.param.name);
                         });

TEST_F(WorldTest, TimedCallOfUnknownOperationLogsOneErrorNamingIt) {
    AddScene("S", kScene);
    Load("S");
    log::Capture capture;
    Rec("T").Invoke("Pnig", 0.0f);
    Frames(2);
    ASSERT_EQ(capture.entries().size(), 1u);
    EXPECT_EQ(capture.entries()[0].level, log::Level::Error);
    EXPECT_THAT(capture.entries()[0].text,
                ::testing::AllOf(::testing::HasSubstr("'Pnig'"), ::testing::HasSubstr("/T"),
                                 ::testing::HasSubstr("did you mean 'Ping'")));
    EXPECT_EQ(world.pendingInvokes(), 0u);
}

}  // namespace
}  // namespace eng::test
