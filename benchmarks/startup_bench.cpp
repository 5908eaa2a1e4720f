// Cold starts: a new process each time, from before it is spawned to the end
// of the first frame of a scene (the game set up as the executable does, the
// scene built and woken, one frame run and, windowed, drawn). The median of a
// few starts is printed per scene; teardown is not counted. Then the peak
// resident memory of a process that starts "Game" and lets the autopilot
// drive level 1 for five seconds of game time (and eight on the clock).
//
//   startup_bench [--windowed] [--runs N] [SCENE...]   (default: Main Game)

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "benchmarks/child_start.h"
#include "benchmarks/game_app.h"
#include "engine/app/app.h"
#include "engine/core/log.h"
#include "game/autopilot/autopilot.h"

namespace {

constexpr int kPlayFrames = 60 * 5;  // five seconds at the fixed step: the level is built and under way
// and at least this long on the clock, so the music, composed on a worker
// thread at start, is in memory too.
constexpr long long kPlayNs = 8'000'000'000LL;

// The child: starts the game in `scene`, prints the time its first frame
// ended; with `play`, the autopilot then drives on for kPlayFrames.
int Child(const std::string& scene, bool windowed, bool play) {
    eng::log::SetPrinting(false);
    eng::Options options;
    options.headless = !windowed;
    options.fresh = true;
    options.scene = scene;
    auto app = MakeGameApp(options);
    if (!app || !app->Boot()) return 1;
    if (windowed && !app->driver().windowed()) return 1;  // no display: a headless figure would pass for it
    app->Frame();
    std::printf("%lld\n", NowNs());
    std::fflush(stdout);
    if (play) {
        Autopilot::Engage(true);
        const long long start = NowNs();
        for (int i = 0; i < kPlayFrames || NowNs() - start < kPlayNs; ++i)
            app->Frame();
    }
    std::_Exit(0);  // the music composer and the store's teardown are not part of a start
}

// One cold start of `scene` in a new process; seconds, negative on failure.
// `peakKb` gets the process's peak resident memory.
// `cpuSeconds` gets the child's user and system time (all its threads): on a
// shared machine the wall time grows with the load, this much less.
double StartOnce(const char* self, const std::string& scene, bool windowed, bool play = false,
                 long* peakKb = nullptr, double* cpuSeconds = nullptr) {
    std::vector<std::string> args = {"--child", scene};
    if (windowed) args.emplace_back("--windowed");
    if (play) args.emplace_back("--play");
    const ChildRun run = RunChild(self, std::move(args));
    if (!run.ok) return -1;
    if (peakKb) *peakKb = run.usage.ru_maxrss;
    if (cpuSeconds)
        *cpuSeconds = static_cast<double>(run.usage.ru_utime.tv_sec + run.usage.ru_stime.tv_sec) +
                      static_cast<double>(run.usage.ru_utime.tv_usec + run.usage.ru_stime.tv_usec) / 1e6;
    return static_cast<double>(std::atoll(run.out.c_str()) - run.startNs) / 1e9;
}

}  // namespace

int main(int argc, char** argv) {
    bool windowed = false;
    int runs = 5;
    std::vector<std::string> scenes;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--child" && i + 1 < argc) {
            const std::string scene = argv[++i];
            bool childWindowed = false, play = false;
            for (int j = i + 1; j < argc; ++j) {
                childWindowed = childWindowed || std::string(argv[j]) == "--windowed";
                play = play || std::string(argv[j]) == "--play";
            }
            return Child(scene, childWindowed, play);
        }
        if (arg == "--windowed") {
            windowed = true;
        } else if (arg == "--runs" && i + 1 < argc) {
            runs = std::max(1, std::atoi(argv[++i]));
        } else {
            scenes.push_back(arg);
        }
    }
    if (scenes.empty()) scenes = {"Main", "Game"};
    // Our own path, so the children are this same build.
    char self[4096];
    const ssize_t len = readlink("/proc/self/exe", self, sizeof self - 1);
    if (len <= 0) return 1;
    self[len] = '\0';
    for (const std::string& scene : scenes) {
        std::vector<double> times, cpu;
        for (int r = 0; r < runs; ++r) {
            double c = 0.0;
            const double t = StartOnce(self, scene, windowed, false, nullptr, &c);
            cpu.push_back(c);
            if (t < 0) {
                std::printf("cold start %s: the game does not start\n", scene.c_str());
                return 1;
            }
            times.push_back(t);
        }
        std::sort(times.begin(), times.end());
        std::sort(cpu.begin(), cpu.end());
        std::printf(
            "cold start to the first frame of \"%s\", %s: %.3f s median of %d (%.3f..%.3f), %.3f s CPU\n",
            scene.c_str(), windowed ? "windowed" : "headless", times[times.size() / 2], runs, times.front(),
            times.back(), cpu[cpu.size() / 2]);
    }
    long peakKb = 0;
    if (StartOnce(self, "Game", windowed, true, &peakKb) < 0) {
        std::printf("peak memory: the game does not start\n");
        return 1;
    }
    std::printf("peak resident memory, \"Game\" with the autopilot on level 1 for %d s, %s: %.1f MB\n",
                kPlayFrames / 60, windowed ? "windowed" : "headless", static_cast<double>(peakKb) / 1024.0);
    return 0;
}
