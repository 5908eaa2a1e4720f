// Level play figures, headless: scene load times for "Main" and "Game", the
// CPU cost of one level frame (logic + physics + draw-list building) with the
// autopilot driving, and how many times real time the autopilot runs level 1.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

#include "benchmarks/game_app.h"
#include "engine/app/app.h"
#include "engine/core/log.h"
#include "engine/render/draw_list.h"
#include "game/level/autopilot.h"
#include "game/level/gui_level_manager.h"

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

// One frame of level 1 with the truck under way: every step of the game, one
// physics step, and the draw lists a renderer would be handed.
void BM_LevelFrame(benchmark::State& state) {
    eng::log::SetPrinting(false);
    auto app = MakeApp();
    if (!app || !app->world().LoadSceneNow("Game")) {
        state.SkipWithError("no level");
        return;
    }
    Autopilot::Engage(true);
    for (int i = 0; i < 120; ++i)
        app->Frame();
    eng::FrameData frame;
    for (auto _ : state) {
        app->Frame();
        eng::BuildFrame(app->world(), 1280, 720, frame);
        benchmark::DoNotOptimize(frame.cameras.data());
    }
    Autopilot::Engage(false);
    eng::log::SetPrinting(true);
}
BENCHMARK(BM_LevelFrame)->Unit(benchmark::kMicrosecond);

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
