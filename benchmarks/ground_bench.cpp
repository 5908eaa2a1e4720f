// The ground's figures on the muddiest level (level 26, Forest): the CPU of a
// level frame (logic + physics + draw lists) with the surfaces, the mud and
// its particles running, its draw calls, and the memory after ten minutes of
// game time on the autopilot. The skid marks and the engine sound run in the
// same frame wherever the truck carries them; the report names which of them
// were there.
#include <benchmark/benchmark.h>

#include <malloc.h>
#include <unistd.h>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>

#include "benchmarks/game_app.h"
#include "engine/app/app.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/render/draw_list.h"
#include "engine/render/frame_stats.h"
#include "engine/render/particle_system.h"
#include "game/level/autopilot.h"
#include "game/level/ground/ground_change.h"
#include "game/level/ground/mud_texture_script.h"
#include "game/level/gui_level_manager.h"
#include "game/state/game_state.h"
#include "game/state/keys.h"
#include "game/state/scene_names.h"

namespace {

constexpr int kMuddiestLevel = 25;  // level 26, 0-based

std::unique_ptr<eng::App> MakeApp() {
    eng::Options options;
    options.headless = true;
    options.fresh = true;
    return MakeGameApp(options);
}

bool Finished(eng::World& world) {
    auto* result = world.FindObjectOfType<GUILevelManager>(true);
    return result && result->panelSuccess && result->panelSuccess->activeSelf();
}

// The level shown again, driven until the truck is in the mud.
bool IntoTheMud(eng::App& app) {
    GameState::SetInt(keys::CurLev, kMuddiestLevel);
    if (!app.world().LoadSceneNow(scenes::Game)) return false;
    Autopilot::Engage(true);
    for (int i = 0; i < 60 * 60; ++i) {
        app.Frame();
        const GroundChange* g = GroundChange::Of(app.world());
        if (g && g->groundname == "ice") return true;
    }
    return false;
}

void BM_MuddyLevelFrame(benchmark::State& state) {
    eng::log::SetPrinting(false);
    auto app = MakeApp();
    if (!app || !IntoTheMud(*app)) {
        state.SkipWithError("level 26 does not reach its mud");
        return;
    }
    eng::FrameData frame;
    for (auto _ : state) {
        app->Frame();
        eng::BuildFrame(app->world(), 1280, 720, frame);
        benchmark::DoNotOptimize(frame.cameras.data());
        if (Finished(app->world())) {
            state.PauseTiming();
            IntoTheMud(*app);
            state.ResumeTiming();
        }
    }
    Autopilot::Engage(false);
    eng::log::SetPrinting(true);
}
BENCHMARK(BM_MuddyLevelFrame)->Unit(benchmark::kMicrosecond);

double ResidentMegabytes() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// The heap in use, which a leak grows; the resident size also follows the
// allocator's caching across scene loads.
double HeapMegabytes() {
    return static_cast<double>(mallinfo2().uordblks) / (1024.0 * 1024.0);
}

int LiveParticles(const eng::World& world) {
    int n = 0;
    world.FindFirst(
        [&](eng::GameObject& o) {
            for (const auto& c : o.components())
                if (auto* p = dynamic_cast<eng::ParticleSystem*>(c.get())) n += p->particleCount();
            return false;
        },
        false);
    return n;
}

bool Has(const eng::World& world, const char* type) {
    return world.FindFirst(
               [&](eng::GameObject& o) {
                   for (const auto& c : o.components())
                       if (c->TypeName() == type) return true;
                   return false;
               },
               true) != nullptr;
}

// Ten minutes of game time, the level played again each time it is won.
void ReportTenMinutes() {
    eng::log::SetPrinting(false);
    auto app = MakeApp();
    if (!app || !IntoTheMud(*app)) return;
    eng::FrameData frame;
    eng::BuildFrame(app->world(), 1280, 720, frame);
    const eng::RenderStats draws = eng::CountSceneDraws(frame);
    const bool skids = Has(app->world(), "Skidmarks"), sound = Has(app->world(), "CarSoundSystem");
    double firstMinute = 0.0, heapSecondRun = 0.0, heapLastRun = 0.0;
    int peakParticles = 0, runs = 1;
    for (int f = 1; f <= 60 * 600; ++f) {
        app->Frame();
        if (f % 60 == 0) peakParticles = std::max(peakParticles, LiveParticles(app->world()));
        if (f == 60 * 60) firstMinute = ResidentMegabytes();
        if (Finished(app->world())) {
            IntoTheMud(*app);
            ++runs;
            // Compared at the same moment of a run: in the mud, just after the load.
            (runs == 2 ? heapSecondRun : heapLastRun) = HeapMegabytes();
        }
    }
    const double last = ResidentMegabytes();
    Autopilot::Engage(false);
    eng::log::SetPrinting(true);
    std::printf("level 26 in the mud: %d draw calls, %.1fk triangles; skid marks %s, engine sound %s\n",
                draws.drawCalls, static_cast<double>(draws.triangles) / 1000.0, skids ? "running" : "absent",
                sound ? "running" : "absent");
    std::printf(
        "10 min of game time on the autopilot (%d runs of level 26): resident %.1f MB after 1 min, %.1f MB "
        "after 10 min (%+.1f MB); heap in use %.1f MB in run 2, %.1f MB in run %d (%+.2f MB); live particles "
        "at most %d\n",
        runs, firstMinute, last, last - firstMinute, heapSecondRun, heapLastRun, runs,
        heapLastRun - heapSecondRun, peakParticles);
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    ReportTenMinutes();
    return 0;
}
