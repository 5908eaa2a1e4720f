// Level play figures, headless: scene load times for "Main" and "Game", the
// CPU cost of one level frame (logic + physics + draw-list building) with the
// autopilot driving (levels 1 and 32, and level 1 with 4, 8 and 16 trucks),
// and how many times real time the autopilot runs level 1.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <string>

#include "benchmarks/game_app.h"
#include "engine/app/app.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/render/draw_list.h"
#include "game/autopilot/autopilot.h"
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

// Loads a level of "Game" with the autopilot driving and `extraTrucks` more
// trucks of the starter kind beside the player's, and runs it until the truck
// is under way.
bool StartDrive(eng::App& app, int level, int extraTrucks) {
    GameState::SetInt(keys::CurLev, level);
    GameState::SetInt(keys::HighLev, level);
    if (!app.world().LoadSceneNow("Game")) return false;
    Autopilot::Engage(true);
    for (int i = 0; i < 120; ++i)
        app.Frame();
    eng::GameObject* player = LevelCarLoader::Instance ? LevelCarLoader::Instance->ActiveCar.get() : nullptr;
    if (!player) return extraTrucks == 0;
    const glm::vec3 at = player->transform().position();
    const glm::quat facing = player->transform().rotation();
    for (int k = 0; k < extraTrucks; ++k) {
        // In rows behind the player, far enough apart not to touch.
        const glm::vec3 offset(static_cast<float>(k % 4 - 1.5f) * 4.0f, 0.5f,
                               -8.0f - 7.0f * static_cast<float>(k / 4));
        if (!SpawnTruck(app.world(), "Jeep_03", at + facing * offset, facing)) return false;
    }
    for (int i = 0; i < 30; ++i)
        app.Frame();
    return true;
}

// One frame of a level with the truck under way: every step of the game, the
// physics steps, and the draw lists a renderer would be handed. A drive that
// reaches its finish is started again (untimed), so every timed frame is one
// of driving, never of a result panel. Level 32 carries the most challenges
// (a trailer and a winch) once they are in.
void BM_LevelFrame(benchmark::State& state, int level, int extraTrucks) {
    eng::log::SetPrinting(false);
    auto app = MakeApp();
    if (!app || !StartDrive(*app, level, extraTrucks)) {
        state.SkipWithError("no level");
        return;
    }
    eng::GameObject* panel = ResultPanel(*app);
    eng::FrameData frame;
    int restarts = 0;
    for (auto _ : state) {
        app->Frame();
        eng::BuildFrame(app->world(), 1280, 720, frame);
        benchmark::DoNotOptimize(frame.cameras.data());
        if (panel && panel->activeInHierarchy()) {
            state.PauseTiming();
            StartDrive(*app, level, extraTrucks);
            panel = ResultPanel(*app);
            ++restarts;
            state.ResumeTiming();
        }
    }
    state.counters["trucks"] = 1 + extraTrucks;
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
