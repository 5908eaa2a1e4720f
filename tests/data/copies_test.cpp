// Copies of objects made while the game runs: clones of live objects and
// prefabs instantiated by path.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <future>
#include <thread>

#include "engine/data/resources.h"
#include "tests/support/world_fixture.h"

namespace eng::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

constexpr const char* kGarage = R"({"objects": [
  {"name": "Truck", "position": [10, 0, 0], "components": [
    {"type": "Recorder", "label": "t", "count": 3, "target": "Truck/Wheel", "peer": "Truck/Wheel",
     "onPing": [{"object": "Truck/Wheel", "component": "Recorder", "operation": "Ping"},
                {"object": "Garage", "component": "Recorder", "operation": "Ping"}]}],
   "children": [
    {"name": "Wheel", "position": [1, 0, 0], "components": [
      {"type": "Recorder", "label": "w", "target": "Garage", "peer": "Truck", "weights": [0.5, 2]}]},
    {"name": "Spare", "active": false}]},
  {"name": "Garage", "components": [{"type": "Recorder", "label": "g"}]}
]})";

class Copies : public WorldTest {
  protected:
    Copies() {
        AddScene("Garage", kGarage);
        Load("Garage");
        Frames(1);
        Take();
    }
};

TEST_F(Copies, CloneWakesAtOncePointsInternalReferencesAtTheCopiesAndStartsNextFrame) {
    ObjectRef copy = Clone(world, registry, Obj("Truck"));
    ASSERT_NE(copy, nullptr);
    EXPECT_THAT(Take(),
                ElementsAre("Truck#t.Awake", "Truck#t.OnEnable", "Wheel#w.Awake", "Wheel#w.OnEnable"));

    ASSERT_EQ(copy->childCount(), 2u);
    GameObject& wheel = *copy->GetChild(0);
    EXPECT_EQ(wheel.name, "Wheel");
    EXPECT_FALSE(copy->GetChild(1)->activeSelf());
    EXPECT_EQ(copy->transform().position(), glm::vec3(10, 0, 0));
    EXPECT_EQ(wheel.transform().position(), glm::vec3(11, 0, 0));

    auto* t = copy->GetComponent<Recorder>();
    auto* w = wheel.GetComponent<Recorder>();
    ASSERT_TRUE(t && w);
    EXPECT_NE(t, &Rec("Truck#t"));
    EXPECT_EQ(t->count, 3);
    EXPECT_EQ(t->target.get(), &wheel);  // inside the copied tree: the copy
    EXPECT_EQ(t->peer.get(), w);
    EXPECT_EQ(w->peer.get(), t);
    EXPECT_EQ(w->target.get(), &Obj("Garage"));  // outside it: the same object
    EXPECT_THAT(w->weights, ElementsAre(0.5f, 2.0f));
    ASSERT_EQ(t->onPing.size(), 2u);
    EXPECT_EQ(t->onPing[0].object.get(), &wheel);
    EXPECT_EQ(t->onPing[1].object.get(), &Obj("Garage"));
    EXPECT_EQ(Rec("Truck#t").target.get(), &Obj("Truck/Wheel"));  // the original is untouched

    Frames(1);
    EXPECT_THAT(Take({"Start"}), ElementsAre("Truck#t.Start", "Wheel#w.Start"));
}

TEST_F(Copies, InstantiateFromGeneratorWakesAtOnceAndParsesEachPrefabOnce) {
    Resources resources(registry);
    int generated = 0;
    resources.AddGenerator("CARS", [&generated](const std::string& name) -> std::optional<std::string> {
        ++generated;
        if (name != "Jeep") return std::nullopt;
        return R"({"objects": [{"name": "Jeep", "components": [{"type": "Recorder", "count": 4}],
                                "children": [{"name": "Seat", "components": [{"type": "Recorder"}]}]}]})";
    });

    ObjectRef jeep =
        resources.Instantiate(world, "CARS/Jeep", {0, 5, 0}, glm::quat(1, 0, 0, 0), &Obj("Garage"));
    ASSERT_NE(jeep, nullptr);
    EXPECT_THAT(Take(), ElementsAre("Jeep.Awake", "Jeep.OnEnable", "Seat.Awake", "Seat.OnEnable"));
    EXPECT_EQ(jeep->parent(), &Obj("Garage"));
    EXPECT_EQ(jeep->transform().localPosition, glm::vec3(0, 5, 0));
    EXPECT_EQ(jeep->GetComponent<Recorder>()->count, 4);
    EXPECT_EQ(world.Find("Garage/Jeep/Seat"), jeep->GetChild(0));

    ObjectRef second = resources.Instantiate(world, "CARS/Jeep");
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, jeep);
    EXPECT_EQ(generated, 1);
    Frames(1);
    EXPECT_THAT(Take({"Start"}), ElementsAre("Jeep.Start", "Seat.Start", "Jeep.Start", "Seat.Start"));
}

TEST_F(Copies, PrefabReferenceToAnotherRootOfItsFileIsLeftEmpty) {
    // Only the first root is the prefab; a reference to the second has nothing to point at.
    Resources resources(registry);
    resources.AddGenerator("P", [](const std::string&) -> std::optional<std::string> {
        return R"({"objects": [{"name": "Main", "components": [{"type": "Recorder", "peer": "Extra",
                                                                 "target": "Extra"}]},
                               {"name": "Extra", "components": [{"type": "Recorder"}]}]})";
    });
    ObjectRef main = resources.Instantiate(world, "P/Main");
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->GetComponent<Recorder>()->peer, nullptr);
    EXPECT_EQ(main->GetComponent<Recorder>()->target, nullptr);
    EXPECT_EQ(world.FindByPath("Extra"), nullptr);
}

TEST_F(Copies, ResourcePathsOutsideTheirFolderAreRefused) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::path(::testing::TempDir()) / "copies_test_resources";
    fs::remove_all(dir);
    fs::create_directories(dir / "cars");
    const std::string prefab = R"({"objects": [{"name": "Jeep"}]})";
    std::ofstream(dir / "cars" / "Jeep.json") << prefab;
    std::ofstream(dir / "secret.json") << prefab;
    std::ofstream(dir / "cars" / "Broken.json") << R"({"objects": [{"name": 1}]})";

    Resources resources(registry);
    resources.AddFolder("CARS", (dir / "cars").string());
    int generated = 0;
    resources.AddGenerator("GEN", [&generated](const std::string&) -> std::optional<std::string> {
        ++generated;
        return std::nullopt;
    });
    EXPECT_TRUE(resources.Exists("CARS/Jeep"));

    const struct {
        const char* path;
        const char* says;
    } refused[] = {
        {"CARS/../secret", "not found"}, {"CARS/..", "not found"},       {"CARS/", "not found"},
        {"CARS/a/../Jeep", "not found"}, {"../CARS/Jeep", "not found"},  {"Jeep", "not found"},
        {"TRUCKS/Jeep", "not found"},    {"CARS/Missing", "no file"},    {"GEN/../x", "not found"},
        {"GEN/Missing", "not found"},    {"CARS/Broken", "Broken.json"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.path);
        log::Capture capture;
        EXPECT_EQ(resources.Instantiate(world, c.path), nullptr);
        ASSERT_EQ(capture.entries().size(), 1u);
        EXPECT_EQ(capture.entries()[0].level, log::Level::Error);
        EXPECT_THAT(capture.entries()[0].text, HasSubstr(c.says));
    }
    EXPECT_EQ(generated, 1);  // only GEN/Missing reached the generator
    EXPECT_EQ(world.FindByPath("Jeep"), nullptr);
    fs::remove_all(dir);
}

// Prefabs a start wants are made on a worker while the window opens: each is
// made once, and its Load writes what the making logged, at the Load, as if
// made there; a failed one reports as a plain one.
TEST_F(Copies, PrefabsLoadedAheadAreMadeOnceAndReportAtTheirLoad) {
    Resources resources(registry);
    const std::thread::id mainThread = std::this_thread::get_id();
    std::atomic<int> generated{0}, offMain{0};
    std::promise<void> allMade;
    resources.AddGenerator("CARS", [&](const std::string& name) -> std::optional<std::string> {
        if (std::this_thread::get_id() != mainThread) ++offMain;
        std::optional<std::string> text;
        if (name == "Jeep") {
            log::Warning("jeep: old paint");
            text = R"({"objects": [{"name": "Jeep", "components": [{"type": "Recorder", "count": 4}]}]})";
        } else {
            log::Error("ghost: no such truck");
        }
        if (++generated == 2) allMade.set_value();
        return text;
    });
    resources.LoadAhead({"CARS/Jeep", "CARS/Ghost"});
    allMade.get_future().wait();

    log::Capture capture;  // made after the worker wrote its lines: only held lines reach it
    ObjectRef jeep = resources.Instantiate(world, "CARS/Jeep");
    ASSERT_NE(jeep, nullptr);
    EXPECT_EQ(jeep->GetComponent<Recorder>()->count, 4);
    EXPECT_EQ(resources.Instantiate(world, "CARS/Ghost"), nullptr);
    std::vector<std::string> lines;
    for (const log::Entry& e : capture.entries())
        lines.push_back(e.text);
    EXPECT_THAT(lines,
                ElementsAre("jeep: old paint", "ghost: no such truck", "resource 'CARS/Ghost' not found"));
    EXPECT_EQ(generated, 2);
    EXPECT_EQ(offMain, 2);

    // Taken once: the cached Jeep is not made again, the failed Ghost is, here.
    EXPECT_NE(resources.Instantiate(world, "CARS/Jeep"), nullptr);
    EXPECT_EQ(resources.Instantiate(world, "CARS/Ghost"), nullptr);
    EXPECT_EQ(generated, 3);
    EXPECT_EQ(offMain, 2);
}

// A Load that comes for a prefab the worker has not begun makes it itself
// rather than wait behind the ones before it; one dropped is made anew.
TEST_F(Copies, PrefabLoadedAheadButNotBegunOrDroppedIsMadeByItsLoad) {
    Resources resources(registry);
    const std::thread::id mainThread = std::this_thread::get_id();
    std::promise<void> firstBegun, firstMayEnd, thirdMade;
    std::shared_future<void> mayEnd = firstMayEnd.get_future().share();
    std::vector<std::string> madeOnMain;
    resources.AddGenerator("CARS", [&](const std::string& name) -> std::optional<std::string> {
        if (std::this_thread::get_id() == mainThread) {
            madeOnMain.push_back(name);
        } else if (name == "First") {
            firstBegun.set_value();
            mayEnd.wait();
        } else if (name == "Third") {
            thirdMade.set_value();
        }
        return R"({"objects": [{"name": ")" + name + R"("}]})";
    });
    resources.LoadAhead({"CARS/First", "CARS/Second"});
    firstBegun.get_future().wait();
    EXPECT_NE(resources.Instantiate(world, "CARS/Second"), nullptr);  // the worker is still on First
    firstMayEnd.set_value();
    EXPECT_NE(resources.Instantiate(world, "CARS/First"), nullptr);
    EXPECT_THAT(madeOnMain, ElementsAre("Second"));

    // What was made ahead and never taken is let go; a later Load makes it anew.
    resources.LoadAhead({"CARS/Third"});
    thirdMade.get_future().wait();
    resources.DropAhead();
    EXPECT_NE(resources.Instantiate(world, "CARS/Third"), nullptr);
    EXPECT_THAT(madeOnMain, ElementsAre("Second", "Third"));
}

}  // namespace
}  // namespace eng::test
