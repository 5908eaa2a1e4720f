// Level load time against the number of props, headless: a level file with
// N rocks and trees along a long straight route, built the way a level
// scene builds it (its builder wakes in the live scene and makes every prop
// there), plus the first frame. The time per prop should stay flat as N grows,
// spread along the route or all stacked at one spot. Then the cost of a frame
// of a level with 1,600 props standing still beside a truck driving past.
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
#include "engine/render/draw_list.h"
#include "game/level/assembly/level_builder.h"
#include "game/level/truck/level_car_loader.h"

namespace {

namespace fs = std::filesystem;

const char* const kKinds[] = {"tree", "rock", "log"};

// A level as long as its props need: one every 2 m of a straight route,
// alternating sides, so a bigger level is a longer one of the same density.
// Stacked: every prop at one spot, their colliders all overlapping.
std::string LevelText(int props, bool stacked = false) {
    const float length = 40.0f + 2.0f * static_cast<float>(props);
    std::string text = R"({"name": "Props", "route": [[0, 0], [0, )" + std::to_string(length) +
                       R"(]], "terrain": {"margin": 30, "cell": 4},
  "props": [)";
    for (int i = 0; i < props; ++i) {
        char line[160];
        const float at = stacked ? 20.0f : 20.0f + 2.0f * static_cast<float>(i);
        const float offset =
            stacked ? 12.0f : (i % 2 == 0 ? 1.0f : -1.0f) * (12.0f + static_cast<float>(i % 7) * 2.0f);
        std::snprintf(line, sizeof line, R"(%s{"kind": "%s", "at": %.2f, "offset": %.1f, "size": 0.8})",
                      i == 0 ? "" : ",\n    ", kKinds[i % 3], at, offset);
        text += line;
    }
    return text + "]}";
}

// A headless game whose level builder reads one props level written to a
// folder of its own; gone, it puts the builder back and removes the folder.
class PropsLevelGame {
  public:
    PropsLevelGame(const std::string& tag, int props, bool stacked)
        : folder_(fs::temp_directory_path() / ("offroad_props_" + tag + std::to_string(getpid()) + "_" +
                                               std::to_string(props) + (stacked ? "_stacked" : ""))) {
        fs::create_directories(folder_);
        std::ofstream(folder_ / "props.json") << LevelText(props, stacked);
        eng::Options options;
        options.headless = true;
        options.fresh = true;
        app_ = MakeGameApp(options);
        eng::log::SetPrinting(false);
        // After the start-up, which points the builder at the shipped levels.
        savedFolder_ = LevelBuilder::LevelFolder();
        LevelBuilder::SetLevelFolder(folder_.string());
        started_ = app_ && app_->world().LoadSceneNow("Boot");
    }
    ~PropsLevelGame() {
        app_.reset();
        eng::log::SetPrinting(true);
        LevelBuilder::SetLevelFolder(savedFolder_);
        fs::remove_all(folder_);
    }
    PropsLevelGame(const PropsLevelGame&) = delete;
    PropsLevelGame& operator=(const PropsLevelGame&) = delete;

    bool started() const { return started_; }
    eng::App& app() { return *app_; }

  private:
    fs::path folder_;
    std::unique_ptr<eng::App> app_;
    std::string savedFolder_;
    bool started_ = false;
};

void BM_LoadLevelWithProps(benchmark::State& state) {
    const int props = static_cast<int>(state.range(0));
    const bool stacked = state.range(1) != 0;
    PropsLevelGame game("", props, stacked);
    if (!game.started()) {
        state.SkipWithError("the game does not start");
    } else {
        eng::App* app = &game.app();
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
}
BENCHMARK(BM_LoadLevelWithProps)
    ->ArgNames({"props", "stacked"})
    ->Args({5000, 0})
    ->Args({10000, 0})
    ->Args({20000, 0})
    ->Args({10000, 1})
    ->Args({20000, 1})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// One frame of a level with 1,600 props that never move and a truck rolling
// down the route past them: logic, physics and the draw lists. What the props
// cost is what this frame costs over an empty level's.
void BM_LevelFrameWithProps(benchmark::State& state) {
    const int props = static_cast<int>(state.range(0));
    PropsLevelGame game("frame_", props, false);
    if (!game.started()) {
        state.SkipWithError("the game does not start");
    } else {
        eng::App* app = &game.app();
        eng::World& world = app->world();
        eng::ObjectRef level = world.CreateDetached("Level");
        level->AddComponent<LevelBuilder>()->file = "props";
        world.Spawn(level);
        app->Frame();
        eng::ObjectRef truck =
            SpawnTruck(world, "Jeep_03", glm::vec3(0.0f, 2.0f, 10.0f), glm::quat(1, 0, 0, 0));
        if (!level->GetComponent<LevelBuilder>()->built() || !truck) {
            state.SkipWithError("the level did not build");
        } else {
            for (int i = 0; i < 60; ++i)
                app->Frame();
            eng::FrameData frame;
            for (auto _ : state) {
                app->Frame();
                eng::BuildFrame(world, 1280, 720, frame);
                benchmark::DoNotOptimize(frame.cameras.data());
            }
            state.counters["props"] = props;
        }
    }
}
BENCHMARK(BM_LevelFrameWithProps)->Arg(0)->Arg(1600)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
