// Level load time against the number of props, headless: a level file with
// N rocks and trees along a long straight route, built the way a level
// scene builds it (its builder wakes in the live scene and makes every prop
// there), plus the first frame. The time per prop should stay flat as N grows.
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "benchmarks/game_app.h"
#include "engine/app/app.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "game/level/assembly/level_builder.h"

namespace {

namespace fs = std::filesystem;

const char* const kKinds[] = {"tree", "rock", "log"};

// A level as long as its props need: one every 2 m of a straight route,
// alternating sides, so a bigger level is a longer one of the same density.
std::string LevelText(int props) {
    const float length = 40.0f + 2.0f * static_cast<float>(props);
    std::string text = R"({"name": "Props", "route": [[0, 0], [0, )" + std::to_string(length) +
                       R"(]], "terrain": {"margin": 30, "cell": 4},
  "props": [)";
    for (int i = 0; i < props; ++i) {
        char line[160];
        const float at = 20.0f + 2.0f * static_cast<float>(i);
        const float offset = (i % 2 == 0 ? 1.0f : -1.0f) * (12.0f + static_cast<float>(i % 7) * 2.0f);
        std::snprintf(line, sizeof line, R"(%s{"kind": "%s", "at": %.2f, "offset": %.1f, "size": 0.8})",
                      i == 0 ? "" : ",\n    ", kKinds[i % 3], at, offset);
        text += line;
    }
    return text + "]}";
}

void BM_LoadLevelWithProps(benchmark::State& state) {
    const int props = static_cast<int>(state.range(0));
    const fs::path folder = fs::temp_directory_path() /
                            ("offroad_props_" + std::to_string(getpid()) + "_" + std::to_string(props));
    fs::create_directories(folder);
    std::ofstream(folder / "props.json") << LevelText(props);
    eng::Options options;
    options.headless = true;
    options.fresh = true;
    auto app = MakeGameApp(options);
    eng::log::SetPrinting(false);
    // After the start-up, which points the builder at the shipped levels.
    const std::string savedFolder = LevelBuilder::LevelFolder();
    LevelBuilder::SetLevelFolder(folder.string());
    if (!app || !app->world().LoadSceneNow("Boot")) {
        state.SkipWithError("the game does not start");
    } else {
        for (auto _ : state) {
            eng::World& world = app->world();
            eng::ObjectRef level = world.CreateDetached("Level");
            level->AddComponent<LevelBuilder>()->file = "props";
            world.Spawn(level);
            app->Frame();
            state.PauseTiming();
            const bool built = level->GetComponent<LevelBuilder>()->built();
            world.LoadSceneNow("Boot");
            state.ResumeTiming();
            if (!built) {
                state.SkipWithError("the level did not build");
                break;
            }
        }
        state.counters["props"] = props;
        // Flat across the cases when the load is linear in the prop count.
        state.counters["us_per_prop"] = benchmark::Counter(
            props, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    }
    app.reset();
    eng::log::SetPrinting(true);
    LevelBuilder::SetLevelFolder(savedFolder);
    fs::remove_all(folder);
}
BENCHMARK(BM_LoadLevelWithProps)
    ->Arg(5000)
    ->Arg(10000)
    ->Arg(20000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
