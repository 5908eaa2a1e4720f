// The CPU cost of a level frame at 30, 60 and 120 frames per second,
// headless on one core: level 1 driven by the autopilot with game time
// stepped 1/30, 1/60 and 1/120 s a frame. The physics step stays fixed, so a
// frame at 30 fps runs twice the steps of one at 60; the figure to watch is
// each rate against its own earlier value. How far the truck got in the
// same game time is printed beside it: the fixed step should keep it alike.
//
//   frame_rate_bench [SECONDS]   (game seconds driven per rate, default 12)
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <glm/geometric.hpp>
#include <vector>

#include "benchmarks/game_app.h"
#include "engine/app/app.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "game/autopilot/autopilot.h"
#include "game/level/truck/level_car_loader.h"
#include "game/state/game_state.h"
#include "game/state/keys.h"
#include "game/state/scene_names.h"

namespace {

double ThreadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

}  // namespace

int main(int argc, char** argv) {
    const double seconds = argc > 1 ? std::max(1.0, std::atof(argv[1])) : 12.0;
    eng::log::SetPrinting(false);
    for (int fps : {30, 60, 120}) {
        eng::Options options;
        options.headless = true;
        options.fresh = true;
        options.dt = 1.0 / fps;
        options.dtGiven = true;
        auto app = MakeGameApp(options);
        if (!app || !app->Boot()) return 1;
        GameState::SetInt(keys::CurLev, 0);
        if (!app->world().LoadSceneNow(scenes::Game)) return 1;
        Autopilot::Engage(true);
        // One game second to settle: the truck dropped, the start done.
        for (int i = 0; i < fps; ++i)
            app->Frame();
        auto truckAt = [] {
            eng::GameObject* truck =
                LevelCarLoader::Instance ? LevelCarLoader::Instance->ActiveCar.get() : nullptr;
            return truck ? truck->transform().position() : glm::vec3(0.0f);
        };
        const glm::vec3 start = truckAt();
        const int frames = static_cast<int>(seconds * fps);
        std::vector<double> times;
        times.reserve(static_cast<size_t>(frames));
        for (int i = 0; i < frames; ++i) {
            const double t0 = ThreadCpuSeconds();
            app->Frame();
            times.push_back(ThreadCpuSeconds() - t0);
        }
        double sum = 0;
        for (double t : times)
            sum += t;
        std::sort(times.begin(), times.end());
        const float driven = glm::length(truckAt() - start);
        std::printf(
            "level frame CPU at %3d fps (1/%d s a frame): %6.1f us mean, %6.1f us median, %6.1f us p95 "
            "over %d frames; the truck %.2f m on in %.0f s\n",
            fps, fps, sum / frames * 1e6, times[times.size() / 2] * 1e6, times[times.size() * 95 / 100] * 1e6,
            frames, driven, seconds);
        std::fflush(stdout);
    }
    std::_Exit(0);  // the store's teardown is not measured
}
