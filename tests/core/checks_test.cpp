// The engine's live checks: ENG_ASSERT in the builds that check (a call from
// a thread that does not own the world, a value no caller may pass), and the
// refusals at the core's entry points (a second spawn, a second attach).

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <thread>

#include "engine/core/check.h"
#include "tests/support/world_fixture.h"

namespace eng::test {
namespace {

#if defined(OFFROAD_CHECKS)
TEST(CheckDeathTest, AssertStopsTheProgramWithTheConditionAndWhere) {
    EXPECT_DEATH(ENG_ASSERT(1 + 1 == 3, "arithmetic broke"),
                 "checks_test.cpp:[0-9]+: assertion failed: 1 \\+ 1 == 3: arithmetic broke");
}

// A call the main loop owns, made from a worker: the world is not locked, so
// it would race the frame instead of failing here.
void OnAWorker(const std::function<void()>& call) {
    std::thread worker(call);
    worker.join();
}

struct Misuse {
    const char* name;
    std::function<void()> call;
    const char* says;  // what the assertion line says
};

const Misuse kWorldMisuse[] = {
    {"FrameFromAWorker",
     [] {
         World world;
         OnAWorker([&] { world.Frame(1.0 / 60.0); });
     },
     "Frame: called from a thread that does not own it"},
    {"CreateObjectFromAWorker",
     [] {
         World world;
         OnAWorker([&] { world.CreateObject("Late"); });
     },
     "CreateObject: called from a thread that does not own it"},
    {"DestroyFromAWorker",
     [] {
         World world;
         ObjectRef o = world.CreateObject("O");
         OnAWorker([&] { world.Destroy(*o); });
     },
     "Destroy: called from a thread that does not own it"},
    {"LoadSceneFromAWorker",
     [] {
         World world;
         OnAWorker([&] { world.LoadScene("Menu"); });
     },
     "LoadScene: called from a thread that does not own it"},
    {"DestroyAnotherWorldsObject",
     [] {
         World one, other;
         ObjectRef o = one.CreateObject("O");
         other.Destroy(*o);
     },
     "the object belongs to another world"},
    {"NegativeFrame", [] { World().Frame(-1.0 / 60.0); }, "a frame lasts a finite, non-negative time"},
    {"EndlessFrame", [] { World().Frame(std::numeric_limits<double>::infinity()); },
     "a frame lasts a finite, non-negative time"},
    {"InvokeWithoutAnOperation",
     [] {
         World world;
         auto recorder = std::make_shared<Recorder>();
         world.CreateObject("O")->AddComponent(recorder);
         recorder->Invoke("", 1.0f);
     },
     "a timed call names its operation"},
    {"UnnamedComponentType", [] { Registry().Register<Recorder>(""); }, "a component type needs a name"},
};

class EntryPointDeathTest : public ::testing::TestWithParam<Misuse> {};

TEST_P(EntryPointDeathTest, StopsTheProgramNamingTheCall) {
    EXPECT_DEATH(GetParam().call(), GetParam().says);
}

INSTANTIATE_TEST_SUITE_P(World, EntryPointDeathTest, ::testing::ValuesIn(kWorldMisuse),
                         [](const auto& row) { return std::string(row.param.name); });

#else
TEST(Check, AssertIsCompiledOutOfReleaseBuilds) {
    int evaluated = 0;
    ENG_ASSERT(++evaluated > 0, "never evaluated");
    EXPECT_EQ(evaluated, 0);
}
#endif

// Spawning an object that is already in the world, or a dead one, or attaching
// a component twice would step it twice: logged and refused, nothing changes.
TEST_F(WorldTest, ASecondSpawnOrAttachIsLoggedAndRefused) {
    AddScene("S", R"({"objects": [{"name": "T", "components": [{"type": "Recorder"}]}]})");
    Load("S");
    ObjectRef t = Obj("T").shared_from_this();
    ObjectRef gone = world.CreateObject("Gone");
    world.Destroy(*gone);
    Frames(1);
    log.clear();
    const size_t roots = world.roots().size();
    const struct {
        const char* expected;
        std::function<void()> call;
    } cases[] = {
        {"Spawn: /T is already in the world; refused", [&] { world.Spawn(t); }},
        {"Spawn: /Gone was destroyed; refused", [&] { world.Spawn(gone); }},
        {"AddComponent on /T: the Recorder is already attached to /T; refused",
         [&] { t->AddComponent(t->components()[0]); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        log::Capture capture;
        c.call();
        ASSERT_EQ(capture.entries().size(), 1u);
        EXPECT_EQ(capture.entries()[0].level, log::Level::Error);
        EXPECT_THAT(capture.entries()[0].text, ::testing::HasSubstr(c.expected));
    }
    EXPECT_EQ(world.roots().size(), roots);
    EXPECT_EQ(t->components().size(), 1u);
    Frames(1);
    EXPECT_THAT(Take({"Update"}), ::testing::ElementsAre("T.Update")) << "stepped once, as before";
}

}  // namespace
}  // namespace eng::test
