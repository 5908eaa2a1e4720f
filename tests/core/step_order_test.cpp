// The order in which the world delivers steps to components: loading,
// activation, copies made mid-frame, deferred destruction, scene changes and a
// stopped clock. Each case runs a script on a freshly loaded scene and compares
// the recorded steps with the expected list.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/support/world_fixture.h"

namespace eng::test {
namespace {

// A (B, C inactive (D)), E with two recorders, the second disabled.
constexpr const char* kMain = R"({"objects": [
  {"name": "A", "components": [{"type": "Recorder"}], "children": [
    {"name": "B", "components": [{"type": "Recorder"}]},
    {"name": "C", "active": false, "components": [{"type": "Recorder"}], "children": [
      {"name": "D", "components": [{"type": "Recorder"}]}]}]},
  {"name": "E", "components": [{"type": "Recorder", "label": "x"},
                               {"type": "Recorder", "label": "y", "enabled": false}]}
]})";

constexpr const char* kNext = R"({"objects": [
  {"name": "N", "components": [{"type": "Recorder"}], "children": [
    {"name": "M", "components": [{"type": "Recorder"}]}]}
]})";

Sequence AfterRealtime(Recorder& r, double seconds) {
    r.Record("wait");
    co_await WaitRealtime(seconds);
    r.Record("tick");
}

class StepOrder;
struct StepCase {
    const char* name;
    // Runs after the load; what it leaves in the log (after the filter) is compared.
    std::function<void(StepOrder&)> script;
    std::set<std::string> keep;  // steps or whole lines to compare; empty = all
    std::vector<std::string> expected;
};

void PrintTo(const StepCase& c, std::ostream* os) {
    *os << c.name;
}

class StepOrder : public WorldTest, public ::testing::WithParamInterface<StepCase> {
  public:
    using WorldTest::Frames;
    using WorldTest::Obj;
    using WorldTest::Rec;
    using WorldTest::Take;
    World& w() { return world; }
};

// Spawns N with child M, each with a recorder, as a prefab copy would be.
void SpawnTree(World& world) {
    ObjectRef n = world.CreateDetached("N");
    n->AddComponent<Recorder>();
    ObjectRef m = world.CreateDetached("M");
    m->AddComponent<Recorder>();
    m->SetParent(n.get(), false);
    world.Spawn(n);
}

const std::vector<StepCase> kCases = {
    {"LoadWakesActiveObjectsInSceneOrderThenStartsBeforeFirstStep",
     [](StepOrder& t) { t.Frames(1); },
     {},
     {"A.Awake", "A.OnEnable", "B.Awake", "B.OnEnable", "E#x.Awake", "E#x.OnEnable", "E#y.Awake",  //
      "A.Start", "B.Start", "E#x.Start",                                                           //
      "A.FixedUpdate", "B.FixedUpdate", "E#x.FixedUpdate",                                         //
      "A.Update", "B.Update", "E#x.Update",                                                        //
      "A.LateUpdate", "B.LateUpdate", "E#x.LateUpdate"}},

    {"ActivatingWakesInactiveSubtreeOnceAndStartsItOnce",
     [](StepOrder& t) {
         t.Frames(1);
         t.Take();
         t.Obj("A/C").SetActive(true);
         t.Frames(1);
         t.Obj("A/C").SetActive(false);
         t.Obj("A/C").SetActive(true);
         t.Frames(1);
     },
     {"Awake", "OnEnable", "Start", "OnDisable", "Update"},
     {"C.Awake",     "C.OnEnable",  "D.Awake",    "D.OnEnable",                                         //
      "C.Start",     "D.Start",     "A.Update",   "B.Update",   "C.Update",  "D.Update", "E#x.Update",  //
      "C.OnDisable", "D.OnDisable", "C.OnEnable", "D.OnEnable",                                         //
      "A.Update",    "B.Update",    "C.Update",   "D.Update",   "E#x.Update"}},

    {"ActivatingChildOfInactiveParentDoesNothingUntilParentIsActive",
     [](StepOrder& t) {
         t.Frames(1);
         t.Take();
         t.Obj("A/C").SetActive(true);
         t.Obj("A/C/D").SetActive(false);
         t.Obj("A/C/D").SetActive(true);
         t.Obj("A").SetActive(false);
         t.Obj("A/C/D").SetActive(false);
         t.Obj("A/C/D").SetActive(true);
         t.Obj("A").SetActive(true);
     },
     {},
     {"C.Awake", "C.OnEnable", "D.Awake", "D.OnEnable", "D.OnDisable", "D.OnEnable",  //
      "A.OnDisable", "B.OnDisable", "C.OnDisable", "D.OnDisable",                     //
      "A.OnEnable", "B.OnEnable", "C.OnEnable", "D.OnEnable"}},

    {"DeactivatingParentDisablesSubtreeAndStopsItsSteps",
     [](StepOrder& t) {
         t.Frames(1);
         t.Take();
         t.Obj("A").SetActive(false);
         t.Frames(1);
     },
     {"OnEnable", "OnDisable", "FixedUpdate", "Update", "LateUpdate"},
     {"A.OnDisable", "B.OnDisable", "E#x.FixedUpdate", "E#x.Update", "E#x.LateUpdate"}},

    {"EnablingDisabledComponentEnablesWithoutSecondAwakeAndStartsIt",
     [](StepOrder& t) {
         t.Frames(1);
         t.Take();
         t.Rec("E#y").SetEnabled(true);
         t.Frames(1);
         t.Rec("E#y").SetEnabled(false);
         t.Rec("E#y").SetEnabled(true);
         t.Frames(1);
     },
     {"Awake", "OnEnable", "OnDisable", "Start", "E#x.Update", "E#y.Update"},
     {"E#y.OnEnable", "E#y.Start", "E#x.Update", "E#y.Update",  //
      "E#y.OnDisable", "E#y.OnEnable", "E#x.Update", "E#y.Update"}},

    {"InstantiatedMidFrameWakesAtOnceAndStartsBeforeItsNextStep",
     [](StepOrder& t) {
         t.Frames(1);
         t.Take();
         t.Rec("A").once["Update"] = [&t] { SpawnTree(t.w()); };
         t.Frames(2);
     },
     {"Awake", "OnEnable", "Start", "FixedUpdate", "Update", "LateUpdate"},
     {"A.FixedUpdate", "B.FixedUpdate", "E#x.FixedUpdate",  //
      "A.Update",      "N.Awake",       "N.OnEnable",      "M.Awake",       "M.OnEnable",
      "B.Update",      "E#x.Update",                                                          //
      "A.LateUpdate",  "B.LateUpdate",  "E#x.LateUpdate",                                     //
      "N.Start",       "M.Start",                                                             //
      "A.FixedUpdate", "B.FixedUpdate", "E#x.FixedUpdate", "N.FixedUpdate", "M.FixedUpdate",  //
      "A.Update",      "B.Update",      "E#x.Update",      "N.Update",      "M.Update",       //
      "A.LateUpdate",  "B.LateUpdate",  "E#x.LateUpdate",  "N.LateUpdate",  "M.LateUpdate"}},

    {"DestroyMidFrameIsDeferredToEndOfFrameThenStepsStop",
     [](StepOrder& t) {
         t.Frames(1);
         t.Take();
         t.Rec("A").once["Update"] = [&t] { t.w().Destroy(t.Obj("A/B")); };
         t.Frames(2);
     },
     {"Update", "LateUpdate", "OnDisable", "OnDestroy"},
     {"A.Update", "B.Update", "E#x.Update", "A.LateUpdate", "B.LateUpdate", "E#x.LateUpdate",  //
      "B.OnDisable", "B.OnDestroy",                                                            //
      "A.Update", "E#x.Update", "A.LateUpdate", "E#x.LateUpdate"}},

    {"DestroyingParentDisablesWholeTreeThenDestroysIt",
     [](StepOrder& t) {
         t.Frames(1);
         t.Take();
         t.w().Destroy(t.Obj("A"));
         t.w().Destroy(t.Obj("A/B"));  // queued twice through the parent: still destroyed once
         t.Frames(2);
     },
     {"Update", "OnDisable", "OnDestroy"},
     // C and D never woke, so they get no destroy step either.
     {"A.Update", "B.Update", "E#x.Update",                        //
      "A.OnDisable", "B.OnDisable", "A.OnDestroy", "B.OnDestroy",  //
      "E#x.Update"}},

    {"DestroyingComponentKeepsItsObjectAndSiblings",
     [](StepOrder& t) {
         t.Frames(1);
         t.Take();
         t.w().Destroy(t.Rec("E#x"));
         t.w().Destroy(t.Rec("E#y"));  // never enabled: destroyed without a disable step
         t.Frames(2);
     },
     {"E#x.Update", "OnDisable", "OnDestroy"},
     {"E#x.Update", "E#x.OnDisable", "E#x.OnDestroy", "E#y.OnDestroy"}},

    {"SiblingIndexDecidesStepOrder",
     [](StepOrder& t) {
         t.Obj("A/C").SetActive(true);
         t.Obj("A/B").SetSiblingIndex(1);
         t.Obj("E").SetSiblingIndex(0);
         t.Take();
         t.Frames(1);
     },
     {"Update"},
     {"E#x.Update", "A.Update", "C.Update", "D.Update", "B.Update"}},

    {"SceneChangeDestroysOldWakesNewAndKeepsSurvivors",
     [](StepOrder& t) {
         t.Frames(1);
         t.w().DontDestroyOnLoad(t.Obj("E"));
         t.Take();
         t.Rec("A").once["Update"] = [&t] { t.w().LoadScene("Next"); };
         t.Frames(2);
         EXPECT_EQ(t.w().activeSceneName(), "Next");
         EXPECT_EQ(t.w().FindByPath("A"), nullptr);
     },
     {"Awake", "OnEnable", "Start", "Update", "OnDisable", "OnDestroy"},
     {"A.Update", "B.Update", "E#x.Update",                        //
      "A.OnDisable", "B.OnDisable", "A.OnDestroy", "B.OnDestroy",  //
      "N.Awake", "N.OnEnable", "M.Awake", "M.OnEnable",            //
      "N.Start", "M.Start", "N.Update", "M.Update", "E#x.Update"}},

    {"TimeScaleZeroStopsFixedStepsAndScaledTimersButNotRealtime",
     [](StepOrder& t) {
         t.Frames(1);
         t.Take();
         t.w().time().timeScale = 0.0;
         Recorder& a = t.Rec("A");
         a.Invoke("Ping", 1.5f / 60.0f);
         a.StartSequence(AfterRealtime(a, 1.5 / 60.0));
         t.Frames(3);
         t.w().time().timeScale = 1.0;
         t.Frames(2);
     },
     {"A.FixedUpdate", "A.Update", "Ping", "wait", "tick"},
     {"A.wait",                     //
      "A.Update",                   //
      "A.Update", "A.tick",         //
      "A.Update",                   //
      "A.FixedUpdate", "A.Update",  //
      "A.FixedUpdate", "A.Update", "A.Ping"}},
};

TEST_P(StepOrder, RecordsExpectedSteps) {
    AddScene("Main", kMain);
    AddScene("Next", kNext);
    Load("Main");
    GetParam().script(*this);
    EXPECT_THAT(Take(GetParam().keep), ::testing::ElementsAreArray(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(World, StepOrder, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<StepCase>& p) {
                             return std::string(p.param.name);
                         });

// What is left of a destroyed object stays readable through references kept by
// game code, while the world no longer finds or steps it.
TEST_F(WorldTest, DestroyedObjectStaysReadableButIsGoneFromTheWorld) {
    AddScene("Main", kMain);
    Load("Main");
    Frames(1);
    ObjectRef b = Obj("A/B").shared_from_this();
    std::shared_ptr<Recorder> rec = b->GetComponentRef<Recorder>();
    b->transform().localPosition = {1, 2, 3};
    world.Destroy(*b);
    Frames(1);

    EXPECT_FALSE(b->alive());
    EXPECT_FALSE(rec->alive());
    EXPECT_FALSE(rec->isActiveAndEnabled());
    EXPECT_EQ(b->name, "B");
    EXPECT_EQ(rec->gameObject().name, "B");
    EXPECT_EQ(b->transform().position(), glm::vec3(1, 2, 3));  // the world pose it had when it went
    EXPECT_EQ(b->GetComponent<Recorder>(), nullptr);
    EXPECT_EQ(world.Find("B"), nullptr);
    EXPECT_EQ(world.FindByPath("A/B"), nullptr);
    EXPECT_EQ(Obj("A").childCount(), 1u);
    Take();
    Frames(1);
    EXPECT_THAT(Take({"B.Update"}), ::testing::IsEmpty());
}

// Components of a destroyed scene that point at each other must not keep each
// other alive; one held from outside (a static singleton) keeps what is alive.
TEST_F(WorldTest, DeadComponentsPointingAtEachOtherAreFreed) {
    AddScene("Pair", R"({"objects": [
      {"name": "A", "components": [{"type": "Recorder", "peer": "B"}]},
      {"name": "B", "components": [{"type": "Recorder", "peer": "A"}]},
      {"name": "Held", "components": [{"type": "Recorder", "peer": "Kept", "target": "A"}]},
      {"name": "Kept", "components": [{"type": "Recorder", "peer": "Kept"}]}]})");
    Load("Pair");
    std::weak_ptr<Recorder> a = Obj("A").GetComponentRef<Recorder>();
    std::weak_ptr<Recorder> b = Obj("B").GetComponentRef<Recorder>();
    std::shared_ptr<Recorder> held = Obj("Held").GetComponentRef<Recorder>();
    std::shared_ptr<Recorder> kept = Obj("Kept").GetComponentRef<Recorder>();
    world.Destroy(Obj("A"));
    world.Destroy(Obj("B"));
    world.Destroy(Obj("Held"));
    Frames(2);

    EXPECT_TRUE(a.expired());
    EXPECT_TRUE(b.expired());
    EXPECT_FALSE(held->alive());
    EXPECT_EQ(held->peer, kept);         // still alive: kept
    EXPECT_EQ(held->target->name, "A");  // objects stay readable
    EXPECT_EQ(kept->peer, kept);         // the living are left alone
}

}  // namespace
}  // namespace eng::test
