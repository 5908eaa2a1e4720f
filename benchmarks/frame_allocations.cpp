// Heap allocations per frame, headless: every level of "Game" with the
// autopilot driving, counted by replacing the global operator new in this
// binary, over a run of frames once the truck is under way. One line per
// level, then the worst level against the budget.
//
//   frame_allocations [--frames N] [--only LEVEL]   (default 300 frames, levels 1..32)
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>

#include "benchmarks/game_app.h"
#include "engine/app/app.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/render/draw_list.h"
#include "game/autopilot/autopilot.h"
#include "game/state/game_state.h"
#include "game/state/keys.h"

namespace {

// Only the main loop's thread counts: loaders and services allocate on theirs
// whenever their work comes in, in no frame in particular.
std::atomic<uint64_t> g_allocations{0};
thread_local bool g_frameThread = false;

void Count() {
    if (g_frameThread) g_allocations.fetch_add(1, std::memory_order_relaxed);
}

void* Allocate(std::size_t size) {
    Count();
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}

void* AllocateAligned(std::size_t size, std::align_val_t align) {
    Count();
    const std::size_t a = static_cast<std::size_t>(align);
    if (void* p = std::aligned_alloc(a, (size + a - 1) / a * a)) return p;
    throw std::bad_alloc();
}

constexpr int kLevels = 32;
constexpr double kBudget = 5.0;  // allocations per frame

}  // namespace

void* operator new(std::size_t size) {
    return Allocate(size);
}
void* operator new[](std::size_t size) {
    return Allocate(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    Count();
    return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    Count();
    return std::malloc(size ? size : 1);
}
void* operator new(std::size_t size, std::align_val_t align) {
    return AllocateAligned(size, align);
}
void* operator new[](std::size_t size, std::align_val_t align) {
    return AllocateAligned(size, align);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}

int main(int argc, char** argv) {
    g_frameThread = true;
    int frames = 300, only = 0;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string flag = argv[i];
        if (flag == "--frames") frames = std::max(1, std::atoi(argv[i + 1]));
        if (flag == "--only") only = std::atoi(argv[i + 1]);
    }
    eng::log::SetPrinting(false);
    eng::Options options;
    options.headless = true;
    options.fresh = true;
    auto app = MakeGameApp(options);
    if (!app) {
        std::printf("the game does not start\n");
        return 1;
    }
    double worst = 0.0;
    int worstLevel = 0;
    eng::FrameData frame;
    for (int level = 1; level <= kLevels; ++level) {
        if (only && level != only) continue;
        GameState::SetInt(keys::CurLev, level - 1);
        GameState::SetInt(keys::HighLev, level - 1);
        if (!app->world().LoadSceneNow("Game")) {
            std::printf("level %d does not load\n", level);
            return 1;
        }
        Autopilot::Engage(true);
        // Under way, and every container the frame uses grown to its size.
        for (int i = 0; i < 180; ++i) {
            app->Frame();
            eng::BuildFrame(app->world(), 1280, 720, frame);
        }
        const uint64_t before = g_allocations.load(std::memory_order_relaxed);
        for (int i = 0; i < frames; ++i) {
            app->Frame();
            eng::BuildFrame(app->world(), 1280, 720, frame);
        }
        const double perFrame =
            static_cast<double>(g_allocations.load(std::memory_order_relaxed) - before) / frames;
        Autopilot::Engage(false);
        std::printf("level %2d: %.1f allocations per frame\n", level, perFrame);
        if (perFrame > worst || worstLevel == 0) {
            worst = perFrame;
            worstLevel = level;
        }
    }
    eng::log::SetPrinting(true);
    app.reset();
    std::printf(
        "heap allocations per frame on the main loop's thread, worst level (%d): %.1f (goal <= %.0f) %s\n",
        worstLevel, worst, kBudget, worst <= kBudget ? "met" : "NOT MET");
    return 0;
}
