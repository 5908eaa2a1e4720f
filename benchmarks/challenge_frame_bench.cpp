// The level frame with a challenge running, headless: logic, physics and the
// draw lists a renderer would be handed, with the autopilot driving. "Winch"
// is level 10 with the rope out and pulling the truck up its bank the whole
// time; "Race" is level 2 with the race clock running and a best run's ghost
// replayed beside the truck. Prints each frame's draw calls after the table.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>

#include "benchmarks/game_app.h"
#include "engine/app/app.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/render/draw_list.h"
#include "engine/render/frame_stats.h"
#include "game/autopilot/autopilot.h"
#include "game/challenges/race/race_ghost.h"
#include "game/challenges/race/racecourse_mode.h"
#include "game/challenges/winch/move_towards_object.h"
#include "game/challenges/winch/winch_system.h"
#include "game/state/game_state.h"
#include "game/state/keys.h"

namespace {

constexpr int kWinchLevel = 9, kRaceLevel = 1;  // level indices: 10 and 2

std::unique_ptr<eng::App> Level(int level) {
    eng::Options options;
    options.headless = true;
    options.fresh = true;
    auto app = MakeGameApp(options);
    if (!app) return nullptr;
    GameState::SetInt(keys::CurLev, level);
    GameState::SetInt(keys::CarWinch(0), 1);
    if (!app->world().LoadSceneNow("Game")) return nullptr;
    return app;
}

// Runs frames until `ready` holds, at most `limit` of them.
template <class F>
bool FramesUntil(eng::App& app, int limit, F ready) {
    for (int i = 0; i < limit; ++i) {
        if (ready()) return true;
        app.Frame();
    }
    return ready();
}

int drawCalls[2] = {0, 0};

void Measure(benchmark::State& state, eng::App& app, int slot) {
    eng::FrameData frame;
    for (auto _ : state) {
        app.Frame();
        eng::BuildFrame(app.world(), 1280, 720, frame);
        benchmark::DoNotOptimize(frame.cameras.data());
    }
    drawCalls[slot] = eng::CountSceneDraws(frame).drawCalls;
}

void BM_ChallengeFrameWinch(benchmark::State& state) {
    eng::log::SetPrinting(false);
    auto app = Level(kWinchLevel);
    Autopilot::Engage(true);
    winchSystem* winch = app ? winchSystem::Find(app->world()) : nullptr;
    if (!winch || !FramesUntil(*app, 60 * 60, [&] { return winch->pulling; })) {
        state.SkipWithError("the winch never pulled");
    } else {
        // Slowed to a crawl, so the rope stays out for every measured frame;
        // the autopilot lets go, or it would reach for the next post meanwhile.
        winch->currentCar->GetComponent<MoveTowardsObject>()->speed = 0.05f;
        Autopilot::Engage(false);
        Measure(state, *app, 0);
        if (!winch->pulling) state.SkipWithError("the rope came down while measured");
    }
    Autopilot::Engage(false);
    eng::log::SetPrinting(true);
}
BENCHMARK(BM_ChallengeFrameWinch)->Unit(benchmark::kMicrosecond)->Iterations(1500);

void BM_ChallengeFrameRace(benchmark::State& state) {
    eng::log::SetPrinting(false);
    RaceGhost::ForgetRuns();
    auto app = Level(kRaceLevel);
    Autopilot::Engage(true);
    auto* race = app ? app->world().FindObjectOfType<RacecourseMode>() : nullptr;
    // A first run to the finish leaves a best run; the second attempt races its ghost.
    if (!race || !FramesUntil(*app, 60 * 150, [&] { return race->finished(); }) ||
        !app->world().LoadSceneNow("Game")) {
        state.SkipWithError("no best run to race");
    } else {
        race = app->world().FindObjectOfType<RacecourseMode>();
        auto* ghost = app->world().FindObjectOfType<RaceGhost>();
        if (!race || !ghost || !FramesUntil(*app, 60 * 20, [&] { return race->bonusCount >= 2; }))
            state.SkipWithError("the race never started");
        else
            Measure(state, *app, 1);
    }
    Autopilot::Engage(false);
    eng::log::SetPrinting(true);
}
BENCHMARK(BM_ChallengeFrameRace)->Unit(benchmark::kMicrosecond)->Iterations(1500);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::printf("challenge frames: winch %d draw calls, race with its ghost %d draw calls (goal <= 100)\n",
                drawCalls[0], drawCalls[1]);
    return 0;
}
