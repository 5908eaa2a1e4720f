// What ends with a component: its event connections (on disable or destroy,
// even while a reference keeps it readable), its timed calls and its
// sequences (on destroy and on the unload of its scene).

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/event.h"
#include "tests/support/world_fixture.h"

namespace eng::test {
namespace {

constexpr const char* kScene = R"({"objects": [
  {"name": "T", "components": [{"type": "Recorder"}]},
  {"name": "U", "components": [{"type": "Recorder"}]}
]})";
constexpr const char* kOther = R"({"objects": [{"name": "V", "components": [{"type": "Recorder"}]}]})";

// The owner of a static event, as the level's start line is.
class Bell {
  public:
    static inline Event<Bell> Rang;
    static void Ring() { Rang.Raise(); }
};

// Hears the bell on two connections: one joined while enabled, one for its life.
class Ear : public Component {
  public:
    int whileEnabled = 0;
    int forLife = 0;
    void Awake() override {
        ListenUntilDestroyed(Bell::Rang.Connect([this] { ++forLife; }));
    }
    void OnEnable() override {
        ListenWhileEnabled(Bell::Rang.Connect([this] { ++whileEnabled; }));
    }
    // Raising from its own destroy step must not reach it.
    void OnDestroy() override { Bell::Ring(); }
};

class Lifetime : public WorldTest {
  protected:
    Lifetime() {
        AddScene("S", kScene);
        AddScene("Other", kOther);
        Load("S");
        Frames(1);
        log.clear();
    }
};

TEST_F(Lifetime, ConnectionsEndWithTheEnablingOrTheLifeOfTheirComponent) {
    ObjectRef holder = world.CreateObject("Holder");
    std::shared_ptr<Ear> ear = holder->AddComponent<Ear>();  // kept, as a static would keep it
    Bell::Ring();
    EXPECT_EQ(ear->whileEnabled, 1);
    EXPECT_EQ(ear->forLife, 1);

    ear->SetEnabled(false);
    Bell::Ring();
    EXPECT_EQ(ear->whileEnabled, 1) << "a disabled component has left";
    EXPECT_EQ(ear->forLife, 2) << "a connection for life stays while disabled";
    ear->SetEnabled(true);
    holder->SetActive(false);
    holder->SetActive(true);
    Bell::Ring();
    EXPECT_EQ(ear->whileEnabled, 2) << "each enabling joins once";
    EXPECT_EQ(Bell::Rang.size(), 2u);

    world.Destroy(*holder);
    Frames(1);
    Bell::Ring();
    EXPECT_EQ(ear->whileEnabled, 2);
    EXPECT_EQ(ear->forLife, 3) << "not even its own destroy step reached it";
    EXPECT_EQ(Bell::Rang.size(), 0u) << "a dead component holds no listener, though it is still referenced";
}

TEST_F(Lifetime, ASceneUnloadDropsTheListenersOfItsComponents) {
    std::shared_ptr<Ear> ear = world.CreateObject("Holder")->AddComponent<Ear>();
    EXPECT_EQ(Bell::Rang.size(), 2u);
    Bell::Ring();
    Load("Other");
    EXPECT_EQ(Bell::Rang.size(), 0u);
    Bell::Ring();
    EXPECT_EQ(ear->whileEnabled + ear->forLife, 2);
}

Sequence Around(Recorder& r, double seconds) {
    r.Record("begin");
    co_await WaitSeconds(seconds);
    r.Record("end");
}

// A timed call and a sequence of a component that is destroyed, or whose scene
// is unloaded, never fire, even while a reference keeps the component readable.
TEST_F(Lifetime, TimedCallsAndSequencesDieWithTheirOwnerOrItsScene) {
    const struct {
        const char* name;
        std::function<void()> end;
    } cases[] = {
        {"destroyed", [this] { world.Destroy(Rec("T")); }},
        {"its object destroyed", [this] { world.Destroy(Obj("T")); }},
        {"scene unloaded", [this] { world.LoadScene("Other"); }},
        {"scene unloaded now", [this] { Load("Other"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Load("S");
        Frames(1);
        std::shared_ptr<Component> kept = Rec("T").shared_from_this();
        Recorder& r = Rec("T");
        r.Invoke("Ping", 0.05f);
        r.StartSequence(Around(r, 0.05));
        c.end();
        log.clear();
        Frames(10);
        EXPECT_THAT(log, ::testing::Not(::testing::Contains(::testing::AnyOf("T.Ping", "T.end"))));
        EXPECT_EQ(world.pendingInvokes(), 0u);
        EXPECT_EQ(world.runningSequences(), 0u);
        EXPECT_FALSE(kept->alive());
    }
}

// State a world owns for its run, as the game keeps the menu's truck choice.
struct RunTally {
    static inline std::vector<int>* endings = nullptr;
    int value = 0;
    ~RunTally() {
        if (endings) endings->push_back(value);
    }
};

class Tallier : public Component {
  public:
    void OnDestroy() override { world().OwnedService<RunTally>().value += 100; }
};

// One per world, made on first use, kept across scene changes and gone with
// its world, after the destroy steps of the world's end have reached it.
TEST_F(Lifetime, AServiceTheWorldOwnsLastsItsRunAndNoLonger) {
    std::vector<int> endings;
    RunTally::endings = &endings;
    {
        World other;
        EXPECT_EQ(other.service<RunTally>(), nullptr) << "made on first use only";
        other.OwnedService<RunTally>().value = 1;
        world.OwnedService<RunTally>().value = 2;
        EXPECT_EQ(world.service<RunTally>(), &world.OwnedService<RunTally>()) << "one per world";
        EXPECT_EQ(other.service<RunTally>()->value, 1) << "each world its own";
    }
    EXPECT_EQ(endings, std::vector<int>{1}) << "the other world's went with it";

    world.CreateObject("Leaving")->AddComponent<Tallier>();
    Load("Other");
    EXPECT_EQ(world.service<RunTally>()->value, 102)
        << "kept through the scene change that destroyed its user";
    {
        World ending;
        ending.CreateObject("Last")->AddComponent<Tallier>();
        ending.OwnedService<RunTally>().value = 5;
    }
    EXPECT_EQ(endings, (std::vector<int>{1, 105})) << "the end's destroy steps came first";
    RunTally::endings = nullptr;
}

}  // namespace
}  // namespace eng::test
