// The ground's figures on the muddiest level (level 26, Forest): the CPU of a
// level frame (logic + physics + draw lists) with the surfaces, the mud and
// its particles running, its draw calls, and the memory over ten minutes of
// game time on the autopilot: live heap, live allocations, the heap the
// allocator holds and the resident size after each reload. The skid marks and
// the engine sound run in the same frame wherever the truck carries them; the
// report names which of them were there.
//
//   ground_bench [benchmark flags] [--minutes N]   (N minutes of game time, default 10)
#include <benchmark/benchmark.h>

#include <malloc.h>
#include <unistd.h>
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "benchmarks/game_app.h"
#include "engine/app/app.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/render/draw_list.h"
#include "engine/render/frame_stats.h"
#include "engine/render/particle_system.h"
#include "game/autopilot/autopilot.h"
#include "game/challenges/ground/ground_change.h"
#include "game/challenges/ground/mud_texture_script.h"
#include "game/level/flow/gui_level_manager.h"
#include "game/state/game_state.h"
#include "game/state/keys.h"
#include "game/state/scene_names.h"

// Live C++ allocations, counted exactly: a count that climbs reload after
// reload is a leak, whatever the allocator does with the bytes. Every other
// form of new and delete reaches these two.
std::atomic<long> g_liveAllocations{0};

void* operator new(std::size_t size) {
    void* p = std::malloc(size == 0 ? 1 : size);
    if (!p) throw std::bad_alloc();
    g_liveAllocations.fetch_add(1, std::memory_order_relaxed);
    return p;
}
void operator delete(void* p) noexcept {
    if (!p) return;
    g_liveAllocations.fetch_sub(1, std::memory_order_relaxed);
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    operator delete(p);
}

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

constexpr double kMegabyte = 1024.0 * 1024.0;

// The heap in use, which a leak grows: the allocator's chunks in use plus
// its mapped blocks. The split between the two moves as the allocator raises
// its mapping threshold, so either alone is noise.
double LiveHeapMegabytes() {
    const struct mallinfo2 m = mallinfo2();
    return static_cast<double>(m.uordblks + m.hblkhd) / kMegabyte;
}
// What the allocator holds from the system, used or not: the resident size
// follows this (and the pages of it ever touched), not the live heap.
double HeldHeapMegabytes() {
    const struct mallinfo2 m = mallinfo2();
    return static_cast<double>(m.arena + m.hblkhd) / kMegabyte;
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

// Ten minutes of game time, the level played again each time it is won, as
// a player replaying it would. Each reload is measured at the same moment of
// its run (in the mud, just after the load); the first warms the caches, so
// the figures from the second on are what must stay flat.
void ReportTenMinutes(int minutes) {
    eng::log::SetPrinting(false);
    auto app = MakeApp();
    if (!app || !IntoTheMud(*app)) return;
    eng::FrameData frame;
    eng::BuildFrame(app->world(), 1280, 720, frame);
    const eng::RenderStats draws = eng::CountSceneDraws(frame);
    const bool skids = Has(app->world(), "Skidmarks"), sound = Has(app->world(), "CarSoundSystem");
    struct Sample {
        double resident, live, held;
        long allocations;
    };
    std::vector<Sample> reloads;
    auto sample = [&] {
        reloads.push_back(
            {ResidentMegabytes(), LiveHeapMegabytes(), HeldHeapMegabytes(), g_liveAllocations.load()});
    };
    sample();
    int peakParticles = 0;
    for (int f = 1; f <= 60 * 60 * minutes; ++f) {
        app->Frame();
        if (f % 60 == 0) peakParticles = std::max(peakParticles, LiveParticles(app->world()));
        if (Finished(app->world())) {
            IntoTheMud(*app);
            sample();
        }
    }
    Autopilot::Engage(false);
    eng::log::SetPrinting(true);
    std::printf("level 26 in the mud: %d draw calls, %.1fk triangles; skid marks %s, engine sound %s\n",
                draws.drawCalls, static_cast<double>(draws.triangles) / 1000.0, skids ? "running" : "absent",
                sound ? "running" : "absent");
    std::printf("%d min of game time on the autopilot, %zu runs of level 26; live particles at most %d\n",
                minutes, reloads.size(), peakParticles);
    std::printf("  run  live heap MB  live allocations  heap held MB  resident MB\n");
    for (size_t i = 0; i < reloads.size(); ++i)
        std::printf("  %3zu  %11.2f  %16ld  %12.1f  %11.1f\n", i + 1, reloads[i].live, reloads[i].allocations,
                    reloads[i].held, reloads[i].resident);
    if (reloads.size() < 3) return;
    const Sample& warm = reloads[1];
    double liveLo = warm.live, liveHi = warm.live;
    long countLo = warm.allocations, countHi = warm.allocations;
    for (size_t i = 1; i < reloads.size(); ++i) {
        liveLo = std::min(liveLo, reloads[i].live);
        liveHi = std::max(liveHi, reloads[i].live);
        countLo = std::min(countLo, reloads[i].allocations);
        countHi = std::max(countHi, reloads[i].allocations);
    }
    const Sample& last = reloads.back();
    std::printf(
        "from run 2 to run %zu: live heap %+.2f MB (within %.2f MB), live allocations %+ld (within %ld), "
        "heap "
        "held %+.1f MB, resident %+.1f MB\n",
        reloads.size(), last.live - warm.live, liveHi - liveLo, last.allocations - warm.allocations,
        countHi - countLo, last.held - warm.held, last.resident - warm.resident);
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    // --minutes N: a longer soak than the ten minutes of the report.
    int minutes = 10;
    for (int i = 1; i + 1 < argc; ++i)
        if (std::string(argv[i]) == "--minutes") minutes = std::max(1, std::atoi(argv[i + 1]));
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    ReportTenMinutes(minutes);
    return 0;
}
