// Level play figures, headless: scene load times for "Main" and "Game", the
// CPU cost of one level frame (logic + physics + draw-list building) with the
// autopilot driving (levels 1 and 32, and level 1 with 4, 8, 16 and 32
// trucks, with how many of them still stand upright on the ground), and
// how many times real time the autopilot runs level 1.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <string>
#include <vector>

#include "benchmarks/game_app.h"
#include "engine/app/app.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/wheel_collider.h"
#include "engine/render/draw_list.h"
#include "game/autopilot/autopilot.h"
#include "game/content/truck_model.h"
#include "game/level/flow/gui_level_manager.h"
#include "game/level/truck/level_car_loader.h"
#include "game/state/game_state.h"
#include "game/state/keys.h"

namespace {

std::unique_ptr<eng::App> MakeApp() {
    eng::Options options;
    options.headless = true;
    options.fresh = true;
    return MakeGameApp(options);
}

// Building and waking a scene, plus its first frame (the starts), as a load does.
void BM_LoadScene(benchmark::State& state, const std::string& scene) {
    eng::log::SetPrinting(false);
    auto app = MakeApp();
    for (auto _ : state) {
        if (!app || !app->world().LoadSceneNow(scene)) {
            state.SkipWithError("the scene does not load");
            break;
        }
        app->Frame();
        state.PauseTiming();
        app->world().LoadSceneNow("Boot");
        state.ResumeTiming();
    }
    eng::log::SetPrinting(true);
}
BENCHMARK_CAPTURE(BM_LoadScene, Main, std::string("Main"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LoadScene, Game, std::string("Game"))->Unit(benchmark::kMillisecond);

// The level's result panel, found once per drive.
eng::GameObject* ResultPanel(eng::App& app) {
    auto* result = app.world().FindObjectOfType<GUILevelManager>(true);
    return result && result->panelSuccess ? result->panelSuccess.get() : nullptr;
}

// The level's ground straight below `above`: the nearest hit that is not a
// truck's body and not something that moves, facing up enough to park on.
bool GroundBelow(eng::PhysicsWorld& physics, const glm::vec3& above, glm::vec3& ground) {
    constexpr uint32_t kNotTrucks = eng::kAllLayers & ~(1u << kTruckBodyLayer);
    eng::RaycastHit hit;
    if (!physics.Raycast(above, glm::vec3(0.0f, -1.0f, 0.0f), 200.0f, hit, kNotTrucks)) return false;
    if (hit.rigidbody() || hit.normal.y < 0.85f) return false;
    ground = hit.point;
    return true;
}

// Every truck of the drive: the player's first.
using Trucks = std::vector<eng::ObjectRef>;

// Upright (within about 45 degrees) with a wheel on the ground: a truck that
// fell out of the world or lies on its roof is neither.
int OnTheGround(const Trucks& trucks) {
    int standing = 0;
    std::vector<eng::WheelCollider*> wheels;
    for (const eng::ObjectRef& t : trucks) {
        if (!t || !t->alive()) continue;
        if ((t->transform().rotation() * glm::vec3(0.0f, 1.0f, 0.0f)).y < 0.7f) continue;
        wheels.clear();
        t->GetComponentsInChildren(wheels);
        for (eng::WheelCollider* w : wheels)
            if (w->isGrounded()) {
                ++standing;
                break;
            }
    }
    return standing;
}

// Loads a level of "Game" with the autopilot driving and `extraTrucks` more
// trucks of the starter kind beside the player's, and runs it until the truck
// is under way. Each extra truck stands on the ground found by a ray, at the
// player's height above its own ground, facing the player's way; a spot with
// no ground to park on (off the map, a slope, a prop) is passed over.
bool StartDrive(eng::App& app, int level, int extraTrucks, Trucks* trucks = nullptr) {
    GameState::SetInt(keys::CurLev, level);
    GameState::SetInt(keys::HighLev, level);
    if (!app.world().LoadSceneNow("Game")) return false;
    Autopilot::Engage(true);
    for (int i = 0; i < 120; ++i)
        app.Frame();
    if (trucks) trucks->clear();
    eng::ObjectRef player = LevelCarLoader::Instance ? LevelCarLoader::Instance->ActiveCar : nullptr;
    if (!player) return extraTrucks == 0;
    if (trucks) trucks->push_back(player);
    eng::PhysicsWorld* physics = eng::PhysicsWorld::Of(app.world());
    if (!physics) return extraTrucks == 0;
    const glm::vec3 at = player->transform().position();
    // m above the player: a ray from there finds ground a little above the player's and below it.
    constexpr float kLookFrom = 20.0f;
    glm::vec3 below = at - glm::vec3(0.0f, 1.0f, 0.0f);
    const float clearance = GroundBelow(*physics, at + glm::vec3(0.0f, kLookFrom, 0.0f), below)
                                ? glm::clamp(at.y - below.y, 0.3f, 3.0f)
                                : 1.0f;
    // Level with the ground, whatever the player's pitch and roll right now.
    glm::vec3 ahead = player->transform().rotation() * glm::vec3(0.0f, 0.0f, 1.0f);
    ahead.y = 0.0f;
    ahead = glm::length(ahead) > 1e-3f ? glm::normalize(ahead) : glm::vec3(0.0f, 0.0f, 1.0f);
    const glm::quat facing = glm::angleAxis(std::atan2(ahead.x, ahead.z), glm::vec3(0.0f, 1.0f, 0.0f));
    int placed = 0;
    for (int k = 0; placed < extraTrucks && k < extraTrucks * 4; ++k) {
        // In rows behind the player, far enough apart not to touch.
        const glm::vec3 offset(static_cast<float>(k % 4 - 1.5f) * 4.0f, 0.0f,
                               -8.0f - 7.0f * static_cast<float>(k / 4));
        const glm::vec3 spot = at + facing * offset;
        glm::vec3 ground;
        if (!GroundBelow(*physics, spot + glm::vec3(0.0f, kLookFrom, 0.0f), ground)) continue;
        // A spot at the foot of a cliff or up on a ledge is another place, not the same road.
        if (std::abs(ground.y - below.y) > 6.0f) continue;
        eng::ObjectRef truck =
            SpawnTruck(app.world(), "Jeep_03", ground + glm::vec3(0.0f, clearance + 0.2f, 0.0f), facing);
        if (!truck) return false;
        if (trucks) trucks->push_back(truck);
        physics->Sync();  // a later spot's ray sees the trucks already placed
        ++placed;
    }
    for (int i = 0; i < 30; ++i)
        app.Frame();
    return placed == extraTrucks;
}

// One frame of a level with the truck under way: every step of the game, the
// physics steps, and the draw lists a renderer would be handed. A drive that
// reaches its finish is started again (untimed), so every timed frame is one
// of driving, never of a result panel. Level 32 carries the most challenges
// (a trailer and a winch) once they are in.
void BM_LevelFrame(benchmark::State& state, int level, int extraTrucks) {
    eng::log::SetPrinting(false);
    auto app = MakeApp();
    Trucks trucks;
    if (!app || !StartDrive(*app, level, extraTrucks, &trucks)) {
        state.SkipWithError("no level, or no ground for every truck");
        return;
    }
    eng::GameObject* panel = ResultPanel(*app);
    eng::FrameData frame;
    int restarts = 0;
    // The fewest trucks standing, 300 frames into each drive and at the end.
    constexpr int kSettled = 300;
    int frames = 0, standing = 1 + extraTrucks;
    for (auto _ : state) {
        app->Frame();
        eng::BuildFrame(app->world(), 1280, 720, frame);
        benchmark::DoNotOptimize(frame.cameras.data());
        if (++frames == kSettled) {
            state.PauseTiming();
            standing = std::min(standing, OnTheGround(trucks));
            state.ResumeTiming();
        }
        if (panel && panel->activeInHierarchy()) {
            state.PauseTiming();
            StartDrive(*app, level, extraTrucks, &trucks);
            panel = ResultPanel(*app);
            ++restarts;
            frames = 0;
            state.ResumeTiming();
        }
    }
    state.counters["trucks"] = 1 + extraTrucks;
    state.counters["on_ground"] = std::min(standing, OnTheGround(trucks));
    state.counters["restarts"] = restarts;
    Autopilot::Engage(false);
    eng::log::SetPrinting(true);
}
BENCHMARK_CAPTURE(BM_LevelFrame, Level01, 0, 0)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_LevelFrame, Level32, 31, 0)->Unit(benchmark::kMicrosecond);
// The same frame with more trucks on the level: what each one costs.
BENCHMARK_CAPTURE(BM_LevelFrame, Trucks04, 0, 3)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_LevelFrame, Trucks08, 0, 7)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_LevelFrame, Trucks16, 0, 15)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_LevelFrame, Trucks32, 0, 31)->Unit(benchmark::kMicrosecond);

}  // namespace

// The autopilot's whole run of level 1, measured once on the wall clock.
static void ReportLevelOneSpeed() {
    eng::log::SetPrinting(false);
    auto app = MakeApp();
    if (!app || !app->world().LoadSceneNow("Game")) return;
    Autopilot::Engage(true);
    const auto start = std::chrono::steady_clock::now();
    int frames = 0;
    auto* result = app->world().FindObjectOfType<GUILevelManager>(true);
    while (frames < 60 * 120 && !(result && result->panelSuccess && result->panelSuccess->activeSelf())) {
        app->Frame();
        ++frames;
    }
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double game = frames / 60.0;
    Autopilot::Engage(false);
    eng::log::SetPrinting(true);
    std::printf(
        "autopilot, level 1: %.1f s of game time in %.3f s wall, %.0fx real time%s\n", game, wall,
        game / wall,
        result && result->panelSuccess && result->panelSuccess->activeSelf() ? "" : " (not finished)");
}

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    ReportLevelOneSpeed();
    return 0;
}
