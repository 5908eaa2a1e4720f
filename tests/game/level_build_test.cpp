// Level data files and the level builder: every shipped level loads and
// builds a drivable road with its lines and spawn point on it; broken files
// are refused with the place and the problem.

#include <algorithm>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "engine/physics/rigidbody.h"
#include "engine/render/mesh_renderer.h"
#include "game/autopilot/autopilot.h"
#include "game/content/surfaces.h"
#include "game/level/assembly/level_builder.h"
#include "game/level/assembly/level_scene.h"
#include "game/level/build/route_path.h"
#include "game/level/flow/gui_level_manager.h"
#include "game/level/flow/level_timers.h"
#include "game/level/flow/result_widgets.h"
#include "game/level/flow/start_finish_lines.h"
#include "tests/game/truck_world.h"

namespace {

using truck_test::AssetsDir;
using truck_test::TruckWorld;

std::string LevelFile(int n) {
    char name[32];
    std::snprintf(name, sizeof name, "level_%02d", n);
    return name;
}

// Distance from (x, z) to the nearest point of the level's route, m.
float OffRoute(const LevelData& level, float x, float z) {
    float best = 1e30f;
    const float length = RouteLength(level);
    for (float d = 0.0f; d <= length; d += 0.25f)
        best = std::min(best, glm::length(RoutePoint(level, d) - glm::vec2(x, z)));
    return best;
}

}  // namespace

TEST(LevelData, EveryShippedLevelLoadsAndTheyDiffer) {
    std::set<std::string> names;
    float firstLength = 0.0f, lastLength = 0.0f, firstHills = 0.0f, lastHills = 0.0f;
    for (int n = 1; n <= 32; ++n) {
        LevelData level;
        std::vector<std::string> errors;
        ASSERT_TRUE(LoadLevelFile(AssetsDir() + "/levels/" + LevelFile(n) + ".json", level, errors))
            << (errors.empty() ? "" : errors.front());
        names.insert(level.name);
        if (n <= 4) firstLength += RouteLength(level), firstHills += level.hills;
        if (n >= 29) lastLength += RouteLength(level), lastHills += level.hills;
    }
    EXPECT_EQ(names.size(), 32u);
    // The last region is longer and hillier than the first.
    EXPECT_GT(lastLength, firstLength * 1.5f);
    EXPECT_GT(lastHills, firstHills * 2.0f);
}

// A car to tow waits on firm ground: the truck stops just ahead of it and
// pulls away with it in tow, which a truck at its tow mass cannot do in mud
// or water. So no slippery sheet lies from the car's tail (its length
// behind the hook) to 20 m past its hook.
TEST(LevelData, NoShippedTowCarWaitsInMudOrWater) {
    constexpr float kBehind = 4.0f, kAhead = 20.0f;
    int tows = 0;
    for (int n = 1; n <= 32; ++n) {
        LevelData level;
        std::vector<std::string> errors;
        ASSERT_TRUE(LoadLevelFile(AssetsDir() + "/levels/" + LevelFile(n) + ".json", level, errors));
        for (const LevelTow& tow : level.tows) {
            ++tows;
            for (const LevelPatch& p : level.patches) {
                if (p.tag != surface_tag::kMud && p.tag != surface_tag::kWater) continue;
                EXPECT_TRUE(p.at + p.length <= tow.at - kBehind || p.at >= tow.at + kAhead)
                    << LevelFile(n) << ": " << p.tag << " from " << p.at << " to " << p.at + p.length
                    << " by the car at " << tow.at;
            }
        }
    }
    EXPECT_GE(tows, 4);
}

TEST(LevelData, BrokenFilesAreRefusedWithPlaceAndProblem) {
    const std::string ok = R"("name": "x", "route": [[0, 0], [0, 100]])";
    const struct {
        std::string text, expected;
    } cases[] = {
        {"{ \"name\": ", "f.json: line 1, column 11: broken JSON"},
        {R"({"name": "x"})", "f.json: /route: missing"},
        {"{" + ok + R"(, "colour": 1})", "f.json: /colour: unknown key"},
        {"{" + ok + R"(, "roadWidth": "wide"})", "f.json: /roadWidth: expected a number"},
        {"{" + ok + R"(, "countdown": 1.5})", "f.json: /countdown: expected a whole number"},
        {"{" + ok + R"(, "route": [[0, 0], [0]]})", "f.json: /route/1: expected [a, b]"},
        {"{" + ok + R"(, "patches": [{"tag": "lava", "at": 5}]})", "f.json: /patches/0/tag: unknown surface"},
        {"{" + ok + R"(, "props": [{"kind": "rock"}]})", "f.json: /props/0/at: missing"},
        {"{" + ok + R"(, "terrain": {"hils": 3}})", "f.json: /terrain/hils: unknown key"},
        {"{" + ok + R"(, "finish": 150})", "f.json: /finish: lies beyond the route's end"},
        {"{" + ok + R"(, "spawn": 20})", "f.json: /spawn: must lie on the route before the start line"},
        {R"({"name": "x", "route": [[0, 0]]})", "f.json: /route: needs at least two points"},
        {"{" + ok + R"(, "elevation": [[10, 0], [5, 1]]})", "f.json: /elevation/1: distances must grow"},
        {"{" + ok + R"(, "props": [{"kind": "bridge", "at": 5, "size": 2, "length": 10}]})",
         "f.json: /props/0: a bridge needs a size"},
        {"{" + ok + R"(, "props": [{"kind": "bridge", "at": 5, "size": 8, "length": 60}]})",
         "f.json: /props/0: a bridge needs a size"},
        {"{" + ok + R"(, "open": "yes"})", "f.json: /open: expected true or false"},
        {"{" + ok + R"(, "open": true, "finish": 50})", "f.json: /finish: an open map has no start"},
        {"{" + ok + R"(, "open": true, "terrain": {"margin": 20}})",
         "f.json: /terrain/margin: an open map needs"},
        {"{" + ok + R"(, "loop": true})", "f.json: /route: a loop needs at least three points"},
        {"{" + ok + R"(, "loop": true, "route": [[0, 0], [0, 100], [50, 50], [0, 0]]})",
         "f.json: /route: a loop closes by itself"},
    };
    for (const auto& c : cases) {
        LevelData level;
        std::vector<std::string> errors;
        EXPECT_FALSE(ParseLevel(c.text, "f.json", level, errors)) << c.text;
        ASSERT_FALSE(errors.empty()) << c.text;
        EXPECT_EQ(errors.front().rfind(c.expected, 0), 0u) << errors.front();
    }
    LevelData level;
    std::vector<std::string> errors;
    EXPECT_TRUE(ParseLevel("{" + ok + "}", "f.json", level, errors));
    EXPECT_FALSE(LoadLevelFile(AssetsDir() + "/levels/no_such_level.json", level, errors));
}

TEST(LevelData, GeneratedLevelsRepeatAndGrowHarder) {
    const LevelData a = GenerateLevel(7, 0.3f), b = GenerateLevel(7, 0.3f), c = GenerateLevel(8, 0.3f);
    ASSERT_EQ(a.route.size(), b.route.size());
    for (size_t i = 0; i < a.route.size(); ++i)
        EXPECT_EQ(a.route[i], b.route[i]);
    EXPECT_NE(a.route.back(), c.route.back());
    EXPECT_LT(GenerateLevel(5, 0.0f).hills, GenerateLevel(5, 1.0f).hills);
    for (uint32_t seed = 1; seed <= 100; ++seed) {
        const LevelData g = GenerateLevel(seed, static_cast<float>(seed) / 100.0f);
        EXPECT_LT(g.spawn, g.start);
        EXPECT_LT(g.start, FinishDistance(g));
        EXPECT_LE(FinishDistance(g), RouteLength(g));
        // River levels cross one stream on a bridge, between the lines; no
        // other region has one.
        const auto bridge = std::find_if(g.props.begin(), g.props.end(),
                                         [](const LevelProp& p) { return p.kind == "bridge"; });
        ASSERT_EQ(bridge != g.props.end(), g.region == "River") << seed;
        if (bridge == g.props.end()) continue;
        EXPECT_EQ(std::count_if(g.props.begin(), g.props.end(),
                                [](const LevelProp& p) { return p.kind == "bridge"; }),
                  1)
            << seed;
        EXPECT_GT(bridge->at, g.start) << seed;
        EXPECT_LT(bridge->at + bridge->length, FinishDistance(g)) << seed;
    }
}

class LevelBuild : public TruckWorld {
  protected:
    // Builds a level under a new object of an empty scene, as "Game" does when
    // it shows the level.
    LevelBuilder& Build(const std::string& file, int seed = 1, float difficulty = 0.0f) {
        eng::ObjectRef o = world.CreateObject("Level");
        o->SetActive(false);
        auto builder = std::make_shared<LevelBuilder>();
        builder->file = file;
        builder->seed = seed;
        builder->difficulty = difficulty;
        o->AddComponent(builder);
        o->SetActive(true);
        physics.Sync();
        return *builder;
    }
    void ExpectDrivable(LevelBuilder& b, const std::string& what) {
        ASSERT_TRUE(b.built()) << what;
        const LevelData& level = b.data();
        eng::GameObject& root = b.gameObject();
        eng::GameObject* cp = root.FindChild("CP");
        eng::GameObject* start = root.FindChild("StartDedect");
        eng::GameObject* finish = root.FindChild("FinishDedect");
        ASSERT_TRUE(cp && start && finish) << what;
        for (eng::GameObject* o : {cp, start, finish}) {
            const glm::vec3 p = o->transform().position();
            EXPECT_LT(OffRoute(level, p.x, p.z), 0.2f) << what << " " << o->name;
            // Standing on the ground: a ray from above meets it just below.
            eng::RaycastHit hit;
            ASSERT_TRUE(physics.Raycast(p + glm::vec3(0, 20, 0), glm::vec3(0, -1, 0), 40.0f, hit)) << what;
            EXPECT_NEAR(hit.point.y, p.y, 0.3f) << what << " " << o->name;
        }
        // The car loader spawns at a fixed height over "CP".
        EXPECT_NEAR(cp->transform().position().y, 0.0f, 0.05f) << what;
        EXPECT_EQ(start->GetComponent<StartDedect>()->mask, 1 << kTruckBodyLayer) << what;
        EXPECT_EQ(finish->GetComponent<FinishDedect>()->mask, 1 << kTruckBodyLayer) << what;
        EXPECT_TRUE(finish->GetComponent<finishparticlescript>()) << what;
        // The spawn faces the start line.
        const glm::vec3 toStart = start->transform().position() - cp->transform().position();
        EXPECT_GT(glm::dot(glm::normalize(glm::vec3(toStart.x, 0, toStart.z)), cp->transform().forward()),
                  0.95f)
            << what;
    }
};

TEST_F(LevelBuild, EveryLevelHasItsLinesAndSpawnOnTheRoad) {
    EmptyScene();
    for (int n = 1; n <= 32; ++n) {
        LevelBuilder& b = Build(LevelFile(n));
        ExpectDrivable(b, LevelFile(n));
        world.Destroy(b.gameObject());
        Steps(1);
    }
    for (int seed : {1, 37, 100}) {
        LevelBuilder& b = Build("", seed, static_cast<float>(seed) / 100.0f);
        ExpectDrivable(b, "generated " + std::to_string(seed));
        world.Destroy(b.gameObject());
        Steps(1);
    }
}

// A deck that a ray-cast wheel rolls over: flat across, level with the road
// where it starts and ends (no step to climb), and clear over its ditch.
TEST_F(LevelBuild, BridgesSpanTheirDitchesWithAFlatDeckFlushAtTheEnds) {
    EmptyScene();
    int bridges = 0;
    for (int n = 13; n <= 16; ++n) {
        LevelBuilder& b = Build(LevelFile(n));
        ASSERT_TRUE(b.built()) << n;
        const LevelData& level = b.data();
        for (const LevelProp& prop : level.props) {
            if (prop.kind != "bridge") continue;
            ++bridges;
            const glm::vec2 d = RouteDirection(level, prop.at), right(d.y, -d.x);
            auto deckTop = [&](float along, float across, float& ground) {
                const glm::vec2 p = RoutePoint(level, prop.at) + d * along + right * across;
                ground = b.terrain().HeightAt(p.x, p.y);
                eng::RaycastHit hit;
                EXPECT_TRUE(physics.Raycast(glm::vec3(p.x, 60.0f, p.y), glm::vec3(0, -1, 0), 120.0f, hit));
                return hit.point.y;
            };
            const float inset = prop.size * 0.5f - 0.6f;
            float ground = 0.0f, lowest = 1e9f;
            for (float along : {0.4f, prop.length - 0.4f}) {
                const float top = deckTop(along, 0.0f, ground);
                EXPECT_NEAR(top, ground, 0.15f) << LevelFile(n) << " end at " << along;
            }
            for (float along = 6.0f; along < prop.length - 6.0f; along += 2.0f) {
                const float middle = deckTop(along, 0.0f, ground);
                lowest = std::min(lowest, ground);
                EXPECT_NEAR(deckTop(along, -inset, ground), middle, 0.05f) << LevelFile(n);
                EXPECT_NEAR(deckTop(along, inset, ground), middle, 0.05f) << LevelFile(n);
                EXPECT_GT(middle - lowest, 1.0f) << LevelFile(n) << " at " << along;
            }
        }
        world.Destroy(b.gameObject());
        Steps(1);
    }
    EXPECT_GE(bridges, 4);
}

// The free-drive maps: open, looping tracks with no lines, a spawn on the
// ground, a track the autopilot goes round, and land walled in at its rim.
TEST_F(LevelBuild, OpenMapsLoopInsideARimWithoutLines) {
    EmptyScene();
    for (const char* file : {"freedrive_1", "freedrive_2"}) {
        LevelBuilder& b = Build(file);
        ASSERT_TRUE(b.built()) << file;
        const LevelData& level = b.data();
        EXPECT_TRUE(level.open && level.loop) << file;
        EXPECT_EQ(level.route.front(), level.route.back()) << file;
        EXPECT_GT(RouteLength(level), 600.0f) << file;
        eng::GameObject& root = b.gameObject();
        EXPECT_FALSE(root.FindChild("StartDedect") || root.FindChild("FinishDedect")) << file;
        EXPECT_FALSE(root.GetComponent<Timer_Script>()) << file;
        const auto* path = root.GetComponent<RoutePath>();
        ASSERT_TRUE(path && path->loop) << file;
        // The track closes: its last point is a step from its first.
        EXPECT_LT(glm::length(path->points.back() - path->points.front()), 16.0f) << file;
        eng::GameObject* cp = root.FindChild("CP");
        ASSERT_TRUE(cp) << file;
        EXPECT_NEAR(cp->transform().position().y, 0.0f, 0.05f) << file;
        const LevelTerrain& t = b.terrain();
        const glm::vec2 size = glm::vec2(t.width - 1, t.depth - 1) * t.cell;
        EXPECT_GT(std::min(size.x, size.y), 250.0f) << file;
        // From the middle of the land towards each edge, above the highest
        // ground: a wall at the edge stops the way off the map.
        const float top = *std::max_element(t.heights.begin(), t.heights.end());
        const glm::vec3 middle(t.origin.x + size.x * 0.5f, top + 2.0f, t.origin.y + size.y * 0.5f);
        for (const glm::vec3 dir :
             {glm::vec3(1, 0, 0), glm::vec3(-1, 0, 0), glm::vec3(0, 0, 1), glm::vec3(0, 0, -1)}) {
            eng::RaycastHit hit;
            ASSERT_TRUE(physics.Raycast(middle, dir, 1000.0f, hit)) << file;
            EXPECT_NEAR(glm::length(hit.point - middle),
                        glm::dot(glm::abs(dir), glm::vec3(size.x, 0, size.y)) * 0.5f, 1.0f)
                << file;
        }
        // The rim climbs well above the track at the corners.
        EXPECT_GT(t.heights.front(), cp->transform().position().y + 10.0f) << file;
        world.Destroy(b.gameObject());
        Steps(1);
    }
}

TEST_F(LevelBuild, TheLinesLetTheTrucksBodyThrough) {
    EmptyScene();
    eng::ObjectRef car = Spawn("Jeep_03");
    eng::GameObject* body = car->FindChild("COLL");
    ASSERT_TRUE(body);
    EXPECT_EQ(body->layer, kTruckBodyLayer);
}

TEST_F(LevelBuild, ABrokenFileLeavesAnEmptyLevel) {
    EmptyScene();
    LevelBuilder& b = Build("no_such_level");
    EXPECT_FALSE(b.built());
    EXPECT_EQ(b.gameObject().childCount(), 0u);
}

TEST_F(LevelBuild, ANumberedSceneIsTheGameHudWithOneGeneratedLevel) {
    std::string game;
    ASSERT_TRUE(eng::ReadTextFile(AssetsDir() + "/scenes/Game.json", game));
    for (int number : {1, 42, 51, 100}) {  // 51 is a River level, with a bridge
        const std::string name = "T1_" + std::to_string(number);
        const auto text = NumberedLevelScene(game, number);
        ASSERT_TRUE(text) << name;
        catalog.AddGenerated(name, [text](const std::string&) { return *text; });
        ASSERT_TRUE(world.LoadSceneNow(name)) << name;
        Steps(2);
        auto* builder = world.FindObjectOfType<LevelBuilder>();
        ASSERT_TRUE(builder && builder->built()) << name;
        EXPECT_EQ(builder->seed, number);
        EXPECT_EQ(world.Find("Bridge") != nullptr, builder->data().region == "River") << name;
        EXPECT_EQ(world.Find("Levels")->childCount(), 1u);
        eng::GameObject* cp = world.Find("CP");
        ASSERT_TRUE(cp);
        ASSERT_TRUE(LevelCarLoader::Instance && LevelCarLoader::Instance->ActiveCar) << name;
        const glm::vec3 car = LevelCarLoader::Instance->ActiveCar->transform().position();
        EXPECT_LT(glm::length(glm::vec2(car.x, car.z) -
                              glm::vec2(cp->transform().position().x, cp->transform().position().z)),
                  0.5f)
            << name;
        EXPECT_EQ(world.Find("HUD/Buttons/LevelNo")->GetComponent<eng::Label>()->text,
                  "LEVEL " + std::to_string(number));
        auto* result = world.FindObjectOfType<GUILevelManager>();
        ASSERT_TRUE(result && result->panelSuccess);
        // Next goes on to the following numbered scene, not to a level object.
        const auto& next = result->panelSuccess->FindChild("Next")->GetComponent<eng::Button>()->onClick;
        ASSERT_EQ(next.size(), 1u);
        EXPECT_EQ(next[0].operation, "NextLevel");
        // Finishable: the autopilot gets the starter truck to the success panel.
        Autopilot::Engage(true);
        // The last numbered level ends on the fully-completed panel instead.
        eng::GameObject* success = (number == 100 ? result->FullyCompleted : result->panelSuccess).get();
        for (int s = 0; s < 150 && !success->activeSelf(); ++s)
            Seconds(1.0);
        Autopilot::Engage(false);
        EXPECT_TRUE(success->activeSelf()) << name;
    }
    EXPECT_FALSE(NumberedLevelScene("{\"objects\": []}", 3));
    EXPECT_FALSE(NumberedLevelScene("not json", 3));
}

// A level's static props are drawn as a few merged meshes: every triangle
// they had is in one, and nothing that moves (trailers, cars to tow, crates)
// was merged, or it would leave its look behind.
TEST_F(LevelBuild, StaticPropsAreDrawnMergedAndNothingThatMovesIsAmongThem) {
    EmptyScene();
    size_t movers = 0;
    for (const std::string& file : {LevelFile(14), LevelFile(26), LevelFile(32), std::string()}) {
        LevelBuilder& b = Build(file, 51);  // seed 51 generates a River level, with a bridge
        ASSERT_TRUE(b.built()) << file;
        std::vector<eng::MeshRenderer*> renderers;
        b.gameObject().GetComponentsInChildren(renderers, true);
        size_t mergedAway = 0, propTriangles = 0, mergedTriangles = 0, meshes = 0;
        for (eng::MeshRenderer* r : renderers) {
            if (r->gameObject().name == "StaticMerged") {
                ++meshes;
                mergedTriangles += r->ResolveMesh()->triangleCount();
            } else if (!r->enabled()) {
                EXPECT_TRUE(r->isStatic) << file << " " << r->gameObject().Path();
                ++mergedAway;
                propTriangles += r->ResolveMesh()->triangleCount();
            }
        }
        EXPECT_GT(mergedAway, 15u) << file;
        EXPECT_LT(meshes * 4, mergedAway) << file;
        EXPECT_EQ(mergedTriangles, propTriangles) << file;
        std::vector<eng::Rigidbody*> bodies;
        b.gameObject().GetComponentsInChildren(bodies, true);
        movers += bodies.size();
        for (eng::Rigidbody* body : bodies) {
            std::vector<eng::MeshRenderer*> parts;
            body->gameObject().GetComponentsInChildren(parts, true);
            for (eng::MeshRenderer* r : parts)
                EXPECT_FALSE(r->isStatic) << file << " " << r->gameObject().Path();
        }
        world.Destroy(b.gameObject());
        Steps(1);
    }
    EXPECT_GT(movers, 3u);  // trailers, a car to tow
}
