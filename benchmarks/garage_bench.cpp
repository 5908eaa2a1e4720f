// The garage's figures, headless: warm loads of "Garage" and "New Tuning"
// (built, woken and one frame run, as a load does) and a level frame with a
// tuned truck beside the same frame untuned, so a tuning that costs the
// wheels every frame shows.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "benchmarks/game_app.h"
#include "engine/app/app.h"
#include "engine/core/log.h"
#include "engine/render/draw_list.h"
#include "game/autopilot/autopilot.h"
#include "game/state/game_state.h"
#include "game/state/keys.h"

namespace {

std::unique_ptr<eng::App> MakeApp() {
    eng::Options options;
    options.headless = true;
    options.fresh = true;
    return MakeGameApp(options);
}

void BM_LoadGarageScene(benchmark::State& state, const std::string& scene, int tuning) {
    eng::log::SetPrinting(false);
    auto app = MakeApp();
    if (app) GameState::SetInt(keys::Tuning, tuning);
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
BENCHMARK_CAPTURE(BM_LoadGarageScene, Garage, std::string("Garage"), 0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LoadGarageScene, NewTuning_training, std::string("New Tuning"), 0)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LoadGarageScene, NewTuning_tuning, std::string("New Tuning"), 1)
    ->Unit(benchmark::kMillisecond);

// Level 1 under way with the autopilot, the starter truck tuned (bigger
// wheels, longer and stiffer springs) or not.
void BM_LevelFrameTuned(benchmark::State& state) {
    eng::log::SetPrinting(false);
    auto app = MakeApp();
    if (!app) {
        state.SkipWithError("no game");
        return;
    }
    if (state.range(0)) {
        GameState::SetFloat(keys::WheelRadius("Jeep03_", 0), 0.9f);
        GameState::SetFloat(keys::SpringLength("Jeep03_", 0), 0.8f);
        GameState::SetFloat(keys::SpringStrength("Jeep03_", 0), 0.8f);
    }
    if (!app->world().LoadSceneNow("Game")) {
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
BENCHMARK(BM_LevelFrameTuned)->Arg(0)->Arg(1)->ArgName("tuned")->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
