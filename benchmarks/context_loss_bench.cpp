// The GPU resource reload after a lost GL context, in a window: the heaviest
// level by draw calls (found headless first) is driven by the autopilot, the
// context is lost and made again a few times, and the time from the loss to
// the end of the first frame drawn after it is printed (median), with the
// process's CPU time for the same span (the GL driver's threads included,
// so a loaded machine shows in the wall time only) and an ordinary frame
// beside it.
//
//   context_loss_bench [--runs N]   (needs a display; under Xvfb in the report)
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "benchmarks/game_app.h"
#include "engine/app/app.h"
#include "engine/app/window_driver.h"
#include "engine/core/log.h"
#include "engine/render/draw_list.h"
#include "engine/render/frame_stats.h"
#include "engine/render/renderer.h"
#include "game/autopilot/autopilot.h"
#include "game/level/flow/input_manager.h"
#include "game/state/game_state.h"
#include "game/state/keys.h"
#include "game/state/scene_names.h"

namespace {

double Seconds(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

// The level whose frame has the most draw calls at the start, counted headless.
int HeaviestLevel() {
    eng::Options options;
    options.headless = true;
    options.fresh = true;
    auto app = MakeGameApp(options);
    return app ? HeaviestGameLevel(*app) : 0;
}

}  // namespace

int main(int argc, char** argv) {
    int runs = 7;
    for (int i = 1; i < argc; ++i)
        if (std::string(argv[i]) == "--runs" && i + 1 < argc) runs = std::max(1, std::atoi(argv[++i]));
    eng::log::SetPrinting(false);
    const int level = HeaviestLevel();
    // Vsync would pace the frames, and the frame after the loss, to the display.
    const auto settings = std::filesystem::temp_directory_path() / "offroad-context-loss-bench.json";
    std::ofstream(settings)
        << R"({ "window": { "vsync": false, "fpsCap": 0, "width": 1280, "height": 720 } })";
    eng::Options options;
    options.fresh = true;
    options.settings = settings.string();
    auto app = MakeGameApp(options);
    if (!app || !app->Boot() || !app->driver().windowed()) {
        std::printf("context loss: no window (a display is needed)\n");
        return 1;
    }
    GameState::SetInt(keys::CurLev, level);
    GameState::SetInt(keys::HighLev, level);
    if (!app->world().LoadSceneNow(scenes::Game)) return 1;
    Autopilot::Engage(true);
    for (int i = 0; i < 60; ++i)
        app->Frame();
    eng::Renderer* renderer = eng::RendererOf(app->driver());
    std::vector<double> wall, logged, cpu, frames;
    for (int r = 0; r < runs; ++r) {
        for (int i = 0; i < 10; ++i) {
            const double t0 = Seconds(CLOCK_MONOTONIC);
            app->Frame();
            frames.push_back(Seconds(CLOCK_MONOTONIC) - t0);
        }
        const double c0 = Seconds(CLOCK_PROCESS_CPUTIME_ID), w0 = Seconds(CLOCK_MONOTONIC);
        std::string error;
        if (!app->driver().LoseContext(*app, error)) {
            std::printf("context loss: %s\n", error.c_str());
            return 1;
        }
        app->Frame();
        cpu.push_back(Seconds(CLOCK_PROCESS_CPUTIME_ID) - c0);
        wall.push_back(Seconds(CLOCK_MONOTONIC) - w0);
        logged.push_back(renderer ? renderer->lastReloadSeconds() : -1.0);
    }
    const eng::RenderStats& st = renderer->stats();
    // The whole span includes the frame's swap, where a software driver does
    // the drawing; the logged figure ends when the renderer has sent it all.
    std::printf(
        "GPU reload after a context loss, level %02d (%d draw calls): %.3f s median of %d "
        "(%.3f..%.3f) from the loss to the next frame on screen, %.3f s CPU; %.3f s as logged "
        "(to the frame sent); an ordinary frame %.3f s\n",
        level + 1, st.drawCalls, Median(wall), runs, *std::min_element(wall.begin(), wall.end()),
        *std::max_element(wall.begin(), wall.end()), Median(cpu), Median(logged), Median(frames));
    std::fflush(stdout);
    std::_Exit(0);  // the music composer and the store's teardown are not measured
}
