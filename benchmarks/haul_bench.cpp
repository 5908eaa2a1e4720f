// The level frame with something hanging on the truck, headless: level 8
// with its trailer hitched and four crates riding on it, and level 12 with
// the broken-down car in tow, each driven by the autopilot. One frame is every
// step of the game, the physics step with the joints, and the draw lists; the
// draw calls of that frame are counted as the GL backend would issue them.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>
#include <memory>

#include "benchmarks/game_app.h"
#include "engine/app/app.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/render/draw_list.h"
#include "engine/render/frame_stats.h"
#include "game/autopilot/autopilot.h"
#include "game/challenges/mission/dorse.h"
#include "game/challenges/tow/toe_enable.h"
#include "game/state/game_state.h"
#include "game/state/keys.h"
#include "game/state/scene_names.h"

namespace {

struct Haul {
    int level;  // 0-based
    std::function<bool(eng::World&)> hanging;
};

bool TrailerHitched(eng::World& world) {
    const Dorse* d = world.FindObjectOfType<Dorse>();
    return d && d->hitched;
}
bool CarInTow(eng::World& world) {
    const ToeEnable* t = world.FindObjectOfType<ToeEnable>();
    return t && t->towcar;
}

// The game under way on `haul`'s level, driven until its load hangs on the
// truck and a second more; null when it never does.
std::unique_ptr<eng::App> UnderWay(const Haul& haul) {
    eng::Options options;
    options.headless = true;
    options.fresh = true;
    auto app = MakeGameApp(options);
    if (!app) return nullptr;
    GameState::SetInt(keys::CurLev, haul.level);
    GameState::SetInt(keys::HighLev, haul.level);
    if (!app->world().LoadSceneNow(scenes::Game)) return nullptr;
    Autopilot::Engage(true);
    int frames = 0;
    for (; frames < 60 * 90 && !haul.hanging(app->world()); ++frames)
        app->Frame();
    for (int i = 0; i < 60; ++i)
        app->Frame();
    return haul.hanging(app->world()) ? std::move(app) : nullptr;
}

void BM_HaulFrame(benchmark::State& state, Haul haul) {
    eng::log::SetPrinting(false);
    auto app = UnderWay(haul);
    if (!app) {
        state.SkipWithError("the load never hung on the truck");
        Autopilot::Engage(false);
        eng::log::SetPrinting(true);
        return;
    }
    eng::FrameData frame;
    for (auto _ : state) {
        app->Frame();
        eng::BuildFrame(app->world(), 1280, 720, frame);
        benchmark::DoNotOptimize(frame.cameras.data());
    }
    const eng::RenderStats draws = eng::CountSceneDraws(frame);
    state.counters["draw_calls"] = draws.drawCalls;
    state.counters["triangles"] = static_cast<double>(draws.triangles);
    Autopilot::Engage(false);
    eng::log::SetPrinting(true);
}
BENCHMARK_CAPTURE(BM_HaulFrame, TrailerAndFourCrates, Haul{7, TrailerHitched})->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_HaulFrame, TowedCar, Haul{11, CarInTow})->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
