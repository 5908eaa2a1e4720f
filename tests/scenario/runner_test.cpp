/*
 * Checks what the runner does with a parsed script: exit code, report text, number of frames run
 * and effects on the host. Most tests pass a script to RunText with a FakeHost, shape time through
 * frameTime, stepsPerFrame and onFrame, and then compare the counters and events. The RunFile
 * tests go through a real file instead. A host keeps its clock, counters and fields from one
 * RunText call to the next, so later checks in a test build on earlier runs. In this namespace
 * `testing` means the fake host's namespace, and GoogleTest needs the leading `::`.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/scenario/fake_host.h"

namespace eng::scenario {
namespace {

using testing::AddGarage;
using ::testing::ElementsAre;
using testing::FakeHost;
using ::testing::HasSubstr;
using testing::RunText;

// Gives each test its own garage host. Tests that loop over cases build a new FakeHost per case
// instead, so that events and counters do not carry over.
class RunnerTest : public ::testing::Test {
  protected:
    void SetUp() override { AddGarage(host); }
    FakeHost host;
};

// `out` is compared in full, so it includes the failure lines as well as the closing count.
struct OutcomeCase {
    std::string script;
    int code;
    std::string out;
};

TEST_F(RunnerTest, ExitCodeAndReport) {
    // The counts cover expect and until. A script error is in neither count: after one pass and a
    // failing call the report says "1 passed, 0 failed", and the exit code alone marks the run as
    // broken.
    const OutcomeCase cases[] = {
        {"", kAllPassed, "0 passed, 0 failed\n"},
        {"expect @Car.speed == 3\nexpect scene == \"Boot\"\n", kAllPassed, "2 passed, 0 failed\n"},
        {"expect @Car.speed == 4\nexpect @Car.speed == 3\n", kSomeFailed,
         "t.scn:1: expect failed: @Car.speed == 4 (actual: 3)\n1 passed, 1 failed\n"},
        // a failure does not stop the run; a script error does, at once
        {"expect @Car.speed == 4\n\nexpect @Nope.x == 1\nexpect @Car.speed == 3\n", kScriptError,
         "t.scn:1: expect failed: @Car.speed == 4 (actual: 3)\n"
         "t.scn:3: error: unknown component type 'Nope'\n0 passed, 1 failed\n"},
        {"expect @Car.speed == 3\ncall @Car.Missing\ncall @Car.Go\n", kScriptError,
         "t.scn:2: error: no operation 'Missing'\n1 passed, 0 failed\n"},
        // the failure line quotes the expression as written, without the comment
        {"until  @Car.speed==4   within 0 # never\n", kSomeFailed,
         "t.scn:1: until failed: @Car.speed==4 within 0 (actual: 3)\n0 passed, 1 failed\n"},
    };
    for (const OutcomeCase& c : cases) {
        FakeHost fresh;
        AddGarage(fresh);
        auto r = RunText(fresh, c.script);
        EXPECT_EQ(r.code, c.code) << c.script;
        EXPECT_EQ(r.out, c.out) << c.script;
    }
    // Repeats the failing call to look at the events. The fake logs no event for "Missing", so
    // "Boot" alone also proves that the later Go was not reached.
    FakeHost fresh;
    AddGarage(fresh);
    RunText(fresh, "expect @Car.speed == 3\ncall @Car.Missing\ncall @Car.Go\n");
    EXPECT_THAT(fresh.events, ElementsAre("Boot")) << "nothing runs after a script error";
}

// `events` is the complete expected log, in order.
struct BootCase {
    std::string script;
    std::vector<std::string> events;
};

TEST_F(RunnerTest, BootsFirstUnlessTheScriptStartsWithLoad) {
    // A leading load takes the place of the boot, and comments or blank lines before it do not
    // count as commands. With another command in front, the boot comes first and the load follows
    // as usual. "frames 2" leaves just "Boot", because the fake logs no event for a frame.
    const BootCase cases[] = {
        {"", {"Boot"}},
        {"prefs clear\nload Menu\n", {"Boot", "PrefClear", "LoadScene Menu"}},
        {"load Menu\nprefs clear\n", {"LoadScene Menu", "PrefClear"}},
        {"# a comment first\n\nload \"New Tuning\"\n", {"LoadScene New Tuning"}},
        {"frames 2\n", {"Boot"}},
    };
    for (const BootCase& c : cases) {
        FakeHost fresh;
        auto r = RunText(fresh, c.script);
        EXPECT_EQ(r.code, kAllPassed) << c.script << r.out;
        EXPECT_EQ(fresh.events, c.events) << c.script;
    }
}

TEST_F(RunnerTest, FramesRunsExactlyThatMany) {
    // "frames 0" is valid and adds nothing to the 7.
    EXPECT_EQ(RunText(host, "frames 7\nframes 0\n").code, kAllPassed);
    EXPECT_EQ(host.frames, 7);
}

TEST_F(RunnerTest, UntilChecksBeforeEachFrameAndPassesAsSoonAsItHolds) {
    // Ties speed to the frame number, so that the value a condition sees tells how many frames
    // have run.
    host.onFrame = [](FakeHost& h) { h.at("car0").fields["speed"] = h.frames; };
    auto r = RunText(host, "until @Car.speed == 3 within 1\nuntil @Car.speed >= 3 within 1\n");
    EXPECT_EQ(r.code, kAllPassed) << r.out;
    EXPECT_EQ(r.out, "2 passed, 0 failed\n");
    EXPECT_EQ(host.frames, 0) << "speed is 3 already: no frame may run";

    // The frame counter is still 0 here, so the hook sets speed to 1, 2, 3, 4 and then 5 after the
    // fifth frame.
    host.at("car0").fields["speed"] = 0;
    r = RunText(host, "until @Car.speed == 5 within 1\n");
    EXPECT_EQ(r.code, kAllPassed) << r.out;
    EXPECT_EQ(host.frames, 5) << "it held after the fifth frame; no extra frame runs";
}

TEST_F(RunnerTest, UntilTimesOutOnRealTimeAndTheRunContinues) {
    host.onFrame = [](FakeHost& h) { h.at("car0").fields["speed"] = h.frames; };
    // A quarter of a second is exact in binary, so four frames make precisely 1.0 and the limit
    // falls on a frame boundary.
    host.frameTime = 0.25;
    // The condition cannot hold, as speed only grows. The expect that follows passes with 4, the
    // value after the fourth frame, which shows that a timeout counts as a failure and does not
    // end the script.
    auto r = RunText(host, "until @Car.speed < 0 within 1\nexpect @Car.speed == 4\n");
    EXPECT_EQ(r.code, kSomeFailed) << r.out;
    EXPECT_EQ(r.out, "t.scn:1: until failed: @Car.speed < 0 within 1 (actual: 4)\n1 passed, 1 failed\n");
    EXPECT_DOUBLE_EQ(host.time, 1.0) << "gives up once a second has passed, not later";

    host.frames = 0;
    r = RunText(host, "until @Car.speed < 0 within 0\n");
    EXPECT_EQ(r.code, kSomeFailed);
    EXPECT_EQ(host.frames, 0) << "within 0 checks once";
}

// Lookups that cannot succeed yet are waited through, not script errors.
TEST_F(RunnerTest, UntilWaitsForAnInstanceToAppear) {
    host.onFrame = [](FakeHost& h) {
        // Tests for == 3 so that the instance is added once; adding it again on later frames would
        // list it twice and break the count of 1.
        if (h.frames == 3) h.Add("Spawn", "spawn", {{"ready", true}});
    };
    auto r = RunText(host, "until @Spawn.ready within 1\nuntil count(@Spawn) == 1 within 0\n");
    EXPECT_EQ(r.code, kAllPassed) << r.out;
    EXPECT_EQ(host.frames, 3);

    FakeHost empty;
    AddGarage(empty);
    // Neither condition can come true: no hook adds a Spawn, and the price list of the first car
    // has three entries. The failure line gives the lookup problem as the actual value.
    r = RunText(empty, "until @Spawn.ready within 0.1\nuntil @Car.prices[9] == 1 within 0.1\n");
    EXPECT_EQ(r.code, kSomeFailed) << r.out;
    EXPECT_THAT(r.out, HasSubstr("t.scn:1: until failed: @Spawn.ready within 0.1 (actual: no live @Spawn)"));
    EXPECT_THAT(r.out,
                HasSubstr("t.scn:2: until failed: @Car.prices[9] == 1 within 0.1 (actual: @Car.prices[9]"));

    r = RunText(empty, "until @Nope.ready within 1\n");
    EXPECT_EQ(r.code, kScriptError)
        << "an unknown type is a mistake in the script, not something to wait for";
}

TEST_F(RunnerTest, StepsRunsFramesUntilEnoughFixedStepsRan) {
    // Two steps per frame give 2, 4, then 6, so "steps 5" ends after the third frame, having run
    // one step more than asked.
    host.stepsPerFrame = 2;
    EXPECT_EQ(RunText(host, "steps 5\n").code, kAllPassed);
    EXPECT_EQ(host.frames, 3);
    EXPECT_EQ(RunText(host, "steps 0\n").code, kAllPassed);
    EXPECT_EQ(host.frames, 3);
}

TEST_F(RunnerTest, StepsGivesUpWhenNoFixedStepRuns) {
    // Without a cap on frames this would loop for ever, as the step count stays at 0. It ends as a
    // script error, so the expect after it does not run.
    host.stepsPerFrame = 0;  // time scale 0
    auto r = RunText(host, "steps 3\nexpect @Car.speed == 3\n");
    EXPECT_EQ(r.code, kScriptError);
    EXPECT_THAT(r.out, HasSubstr("t.scn:1: error: 3 fixed steps did not run within 4000 frames"));
    EXPECT_THAT(r.out, HasSubstr("0 passed, 0 failed\n"));
    EXPECT_EQ(host.frames, 4000);
}

TEST_F(RunnerTest, WaitRunsFramesForThatMuchRealTime) {
    host.frameTime = 0.25;
    EXPECT_EQ(RunText(host, "wait 1\nwait 0\n").code, kAllPassed);
    EXPECT_EQ(host.frames, 4);
    // The clock already stands at 1.0, so the time is measured from the start of the command. One
    // frame gives 0.25, which is short of 0.3, and the second gives 0.5, hence 4 + 2 frames.
    EXPECT_EQ(RunText(host, "wait 0.3\n").code, kAllPassed);
    EXPECT_EQ(host.frames, 6);
}

TEST_F(RunnerTest, AStoppedClockIsAScriptErrorNotAHang) {
    for (const char* script : {"wait 1\n", "until @Car.speed == 9 within 1\n"}) {
        FakeHost stuck;
        AddGarage(stuck);
        // Elapsed time stays at 0, so the time limit by itself would not end either command.
        stuck.frameTime = 0;
        auto r = RunText(stuck, script);
        EXPECT_EQ(r.code, kScriptError) << script;
        EXPECT_THAT(r.out, HasSubstr("t.scn:1: error: the game clock stopped")) << r.out;
    }
}

// A command that could run for more than an hour of game time (or never end:
// `wait 1e30`) is refused with its line before the game even starts.
TEST_F(RunnerTest, CommandsOverAnHourAreRefusedBeforeTheRun) {
    const struct {
        const char* command;
        const char* error;
    } cases[] = {
        {"wait 1e30", "wait of 1e+30 s is out of range: 0 to 3600 s of game time"},
        {"wait 3600.5", "wait of 3600.5 s is out of range"},
        {"until @Car.speed == 4 within 1e9", "until ... within of 1e+09 s is out of range"},
        {"frames 216001", "frames 216001 is out of range: 0 to 216000 (an hour at 60 a second)"},
        {"steps 1000000", "steps 1000000 is out of range"},
    };
    for (const auto& c : cases) {
        FakeHost fresh;
        AddGarage(fresh);
        auto r = RunText(fresh, std::string("expect @Car.speed == 3\n") + c.command + "\n");
        EXPECT_EQ(r.code, kScriptError) << c.command;
        EXPECT_THAT(r.out, HasSubstr(std::string("t.scn:2: error: ") + c.error)) << r.out;
        EXPECT_TRUE(fresh.events.empty()) << "refused before the boot: " << c.command;
        EXPECT_EQ(fresh.frames, 0);
    }
    // The limit itself is allowed. "wait 3600" really runs, about 180000 frames at 0.02 s, while
    // the until holds at once.
    EXPECT_EQ(RunText(host, "wait 3600\nuntil @Car.speed == 3 within 3600\nframes 0\n").code, kAllPassed);
}

// A stop request (SIGTERM, SIGINT) ends whichever command is running frames
// after the frame it arrived in, and nothing after it runs.
TEST_F(RunnerTest, AStopRequestEndsEveryFrameLoopAtOnce) {
    // The amounts are large enough to outlast five frames but stay within the hour limit; beyond
    // it they would be refused before the run.
    for (const char* command :
         {"frames 100000", "steps 100000", "wait 3000", "until @Car.speed == 4 within 3000"}) {
        FakeHost fresh;
        AddGarage(fresh);
        // The request comes up during the fifth frame, so a count of exactly 5 shows that it is
        // noticed before another frame starts.
        fresh.onFrame = [](FakeHost& h) { h.stop = h.frames >= 5; };
        auto r = RunText(fresh, std::string(command) + "\ncall @Car.Go\n");
        EXPECT_EQ(r.code, kStopped) << command;
        EXPECT_EQ(r.out, "t.scn:1: stopped: the run was asked to end\n0 passed, 0 failed\n") << command;
        EXPECT_EQ(fresh.frames, 5) << command;
        EXPECT_THAT(fresh.events, ElementsAre("Boot")) << command;
    }
}

class RunFileTest : public RunnerTest {
  protected:
    std::string Write(const std::string& name, const std::string& text) {
        auto path = std::filesystem::path(::testing::TempDir()) / name;
        // Binary mode keeps the line endings as written. The temporary stream closes at the end of
        // the statement, so the text is on disk before the path is returned.
        std::ofstream(path, std::ios::binary) << text;
        return path.string();
    }
};

TEST_F(RunFileTest, RunsAScriptFile) {
    const std::string path = Write("ok.scn", "load Menu\nexpect scene == \"Menu\"\n");
    std::ostringstream out;
    EXPECT_EQ(RunFile(path, host, out), kAllPassed);
    EXPECT_EQ(out.str(), "1 passed, 0 failed\n");
}

TEST_F(RunFileTest, ASyntaxErrorRunsNothing) {
    // The first line is valid and still does not run, since the file is parsed as a whole before
    // the game is started.
    const std::string path = Write("bad.scn", "frames 1\nbogus 2\n");
    std::ostringstream out;
    EXPECT_EQ(RunFile(path, host, out), kScriptError);
    EXPECT_EQ(out.str(), path + ":2: error: unknown command 'bogus'\n0 passed, 0 failed\n");
    EXPECT_TRUE(host.events.empty()) << "not even booted";
}

TEST_F(RunFileTest, AnUnreadableFileIsAScriptError) {
    // The second path is a directory: it exists, so the error has to come from failing to read it
    // and not from a missing name.
    for (const std::string& path :
         {std::string("no/such/dir/missing.scn"), std::filesystem::path(::testing::TempDir()).string()}) {
        std::ostringstream out;
        EXPECT_EQ(RunFile(path, host, out), kScriptError) << path;
        EXPECT_THAT(out.str(), HasSubstr(path + ": error: cannot read")) << path;
        EXPECT_THAT(out.str(), HasSubstr("0 passed, 0 failed\n"));
    }
}

}  // namespace
}  // namespace eng::scenario
