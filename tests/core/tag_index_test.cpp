// Finding by tag goes through the world's index: objects join and leave it as
// they become active in the hierarchy, change tag, move and die, and several
// with one tag always come in scene order, the first one for FindWithTag.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <random>

#include "tests/support/world_fixture.h"

namespace eng::test {
namespace {

using ::testing::ElementsAreArray;

// A (B, C inactive (D)), E; all but E tagged "Player".
constexpr const char* kScene = R"({"objects": [
  {"name": "A", "tag": "Player", "children": [
    {"name": "B", "tag": "Player"},
    {"name": "C", "tag": "Player", "active": false, "children": [{"name": "D", "tag": "Player"}]}]},
  {"name": "E", "tag": "Enemy", "components": [{"type": "Recorder"}]}
]})";

constexpr const char* kNext = R"({"objects": [
  {"name": "N", "tag": "Player", "components": [{"type": "TagProbe", "want": "Goal"}]},
  {"name": "M", "tag": "Goal"}
]})";

// Looks its tag up when it wakes.
class TagProbe : public Component {
  public:
    std::string want;
    std::string foundAtWake;
    void Awake() override {
        GameObject* o = world().FindWithTag(want);
        foundAtWake = o ? o->name : "";
    }
};

class TagIndex;
struct TagCase {
    const char* name;
    std::function<void(TagIndex&)> act;
    std::vector<std::string> players;  // FindGameObjectsWithTag("Player"), in order
    std::vector<std::string> enemies;  // and "Enemy"
};

void PrintTo(const TagCase& c, std::ostream* os) {
    *os << c.name;
}

class TagIndex : public WorldTest, public ::testing::WithParamInterface<TagCase> {
  public:
    using WorldTest::Frames;
    using WorldTest::Obj;
    World& w() { return world; }

    std::vector<std::string> Names(std::string_view tag) {
        std::vector<std::string> out;
        for (GameObject* o : world.FindGameObjectsWithTag(tag))
            out.push_back(o->name);
        return out;
    }
    // A new object tagged "Player" under `parent` (a root when null).
    void SpawnPlayer(const std::string& name, GameObject* parent) {
        ObjectRef o = world.CreateDetached(name);
        o->SetTag("Player");
        world.Spawn(o, parent);
    }
};

const std::vector<TagCase> kCases = {
    {"LoadFindsOnlyObjectsActiveInTheHierarchy", [](TagIndex&) {}, {"A", "B"}, {"E"}},
    {"ActivatingAChildAddsItsSubtreeInSceneOrder",
     [](TagIndex& t) { t.Obj("A/C").SetActive(true); },
     {"A", "B", "C", "D"},
     {"E"}},
    {"DeactivatingAParentRemovesItsWholeSubtree",
     [](TagIndex& t) { t.Obj("A").SetActive(false); },
     {},
     {"E"}},
    {"ReactivatingAParentBringsBackOnlyItsActiveChildren",
     [](TagIndex& t) {
         t.Obj("A").SetActive(false);
         t.Obj("A").SetActive(true);
     },
     {"A", "B"},
     {"E"}},
    {"TagChangeMovesTheObjectToItsNewTagInSceneOrder",
     [](TagIndex& t) { t.Obj("A").SetTag("Enemy"); },
     {"B"},
     {"A", "E"}},
    {"TagChangeOfAnInactiveObjectShowsWhenItActivates",
     [](TagIndex& t) {
         t.Obj("A/C/D").SetTag("Enemy");
         t.Obj("A/C").SetActive(true);
     },
     {"A", "B", "C"},
     {"D", "E"}},
    {"DestroyLeavesAtTheEndOfTheFrame",
     [](TagIndex& t) {
         t.w().Destroy(t.Obj("A/B"));
         EXPECT_EQ(t.Names("Player").size(), 2u) << "still there until the end of the frame";
         t.Frames(1);
     },
     {"A"},
     {"E"}},
    {"DestroyingAParentRemovesItsChildren",
     [](TagIndex& t) {
         t.w().Destroy(t.Obj("A"));
         t.Frames(1);
     },
     {},
     {"E"}},
    {"ReparentingKeepsSceneOrder",
     [](TagIndex& t) {
         t.Obj("A/B").SetParent(&t.Obj("E"));
         EXPECT_THAT(t.Names("Player"), ElementsAreArray({"A", "B"}));
         t.Obj("E").SetSiblingIndex(0);  // E and B now come before A
     },
     {"B", "A"},
     {"E"}},
    {"ReparentingUnderAnInactiveParentHides",
     [](TagIndex& t) { t.Obj("A/B").SetParent(&t.Obj("A/C")); },
     {"A"},
     {"E"}},
    {"SpawnedObjectsJoinWhereTheyAreInTheHierarchy",
     [](TagIndex& t) {
         t.SpawnPlayer("Root", nullptr);  // after E
         t.SpawnPlayer("Child", &t.Obj("A"));
         t.Obj("A/B").SetSiblingIndex(5);  // after Child
     },
     {"A", "Child", "B", "Root"},
     {"E"}},
    {"SurvivorsComeAfterTheScene",
     [](TagIndex& t) {
         t.Obj("E").SetTag("Player");
         t.w().DontDestroyOnLoad(t.Obj("A"));
     },
     {"E", "A", "B"},
     {}},
};

TEST_P(TagIndex, FindsTheExpectedObjectsInSceneOrder) {
    AddScene("S", kScene);
    Load("S");
    GetParam().act(*this);
    EXPECT_THAT(Names("Player"), ElementsAreArray(GetParam().players));
    EXPECT_THAT(Names("Enemy"), ElementsAreArray(GetParam().enemies));
    GameObject* first = world.FindWithTag("Player");
    if (GetParam().players.empty()) {
        EXPECT_EQ(first, nullptr);
    } else {
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(first->name, GetParam().players.front());
    }
}

INSTANTIATE_TEST_SUITE_P(World, TagIndex, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<TagCase>& p) {
                             return std::string(p.param.name);
                         });

TEST_F(WorldTest, SceneChangeSwapsTheIndexAndTheNewSceneIsFoundBeforeItWakes) {
    registry.Register<TagProbe>("TagProbe").Field("want", &TagProbe::want);
    AddScene("S", kScene);
    AddScene("Next", kNext);
    Load("S");
    world.DontDestroyOnLoad(Obj("E"));
    world.LoadScene("Next");
    Frames(1);
    EXPECT_EQ(world.activeSceneName(), "Next");
    auto* probe = Obj("N").GetComponent<TagProbe>();
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(probe->foundAtWake, "M") << "a later root, not awake yet, is found from the first one's wake";
    EXPECT_EQ(world.FindWithTag("Player"), &Obj("N"));
    EXPECT_EQ(world.FindGameObjectsWithTag("Player").size(), 1u) << "the old scene's players are gone";
    EXPECT_EQ(world.FindWithTag("Enemy"), &Obj("E")) << "the survivor stays";
}

// Many random changes, each checked against a walk over the whole hierarchy:
// the index must hold exactly the live, active-in-hierarchy objects with each
// tag, in scene order, whatever order the changes came in.
TEST_F(WorldTest, TagIndexMatchesAWalkAfterEveryRandomChange) {
    AddScene("S", R"({"objects": []})");
    Load("S");
    const char* const tags[] = {"Player", "Enemy", "Untagged"};
    std::mt19937 dice(7);
    std::vector<ObjectRef> all;
    auto pick = [&]() -> GameObject* {
        std::erase_if(all, [](const ObjectRef& o) { return !o->alive(); });
        return all.empty() ? nullptr : all[dice() % all.size()].get();
    };
    auto walk = [&](std::string_view tag) {
        std::vector<GameObject*> out;
        world.ForEachObject([&](GameObject& o) {
            if (o.activeInHierarchy() && o.tag() == tag) out.push_back(&o);
        });
        return out;
    };
    for (int step = 0; step < 600; ++step) {
        GameObject* o = pick();
        switch (all.size() < 8 ? 0 : dice() % 8) {
            case 0: {
                ObjectRef n = world.CreateDetached("N" + std::to_string(step));
                n->SetTag(tags[dice() % 3]);
                n->SetActive(dice() % 4 != 0);
                world.Spawn(n, dice() % 3 == 0 ? nullptr : o);
                all.push_back(n);
                break;
            }
            case 1:
                o->SetActive(!o->activeSelf());
                break;
            case 2:
                o->SetTag(tags[dice() % 3]);
                break;
            case 3:
                o->SetParent(dice() % 4 == 0 ? nullptr : pick());
                break;
            case 4:
                o->SetSiblingIndex(dice() % 4);
                break;
            case 5:
                world.Destroy(*o);
                Frames(1);
                break;
            case 6:
                if (dice() % 8 == 0) world.DontDestroyOnLoad(*o);
                break;
            default:
                Frames(1);
                break;
        }
        for (const char* tag : tags) {
            ASSERT_EQ(world.FindGameObjectsWithTag(tag), walk(tag)) << "step " << step << ", tag " << tag;
            ASSERT_EQ(world.FindWithTag(tag), walk(tag).empty() ? nullptr : walk(tag).front());
        }
    }
}

}  // namespace
}  // namespace eng::test
