// Rendering figures: the CPU cost of building a frame's draw lists (headless,
// the real game's scenes), then, when there is a display, frames per second
// with draw calls and triangles per frame in a 1280x720 window.
//
//   render_bench [benchmark flags] [--frames N] [--screenshot FILE]
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "benchmarks/game_app.h"
#include "engine/app/app.h"
#include "engine/app/window_driver.h"
#include "engine/core/log.h"
#include "engine/render/draw_list.h"
#include "engine/render/render_tier.h"
#include "engine/render/renderer.h"

namespace {

// Measures rendering in two stages that share one way of starting the game. The first registers a
// headless benchmark for each scene found on disk and times only the building of draw lists from a
// world that stands still. The second runs after the library has shut down: it opens each scene in
// a window at the high tier, then the low one, and divides frames by elapsed time. Both take their
// apps from MakeApp, which yields null when the game cannot boot, so callers must check before
// use.
std::string SettingsFile() {
    // Vsync would pin the figure to the display's rate.
    static const std::string path = [] {
        // Written once, on the first call. The unnamed stream closes at the end of its statement,
        // so the file is complete before any app is given the path.
        const auto p = std::filesystem::temp_directory_path() / "offroad-render-bench.json";
        std::ofstream(p) << R"({ "window": { "vsync": false, "width": 1280, "height": 720 } })";
        return p.string();
    }();
    return path;
}

std::unique_ptr<eng::App> MakeApp(bool headless, const std::string& scene) {
    eng::Options options;
    options.headless = headless;
    options.fresh = true;
    options.scene = scene;
    options.settings = SettingsFile();
    auto app = MakeGameApp(options);
    if (!app || !app->Boot()) return nullptr;
    return app;
}

// The scenes worth measuring that exist in this build.
std::vector<std::string> Scenes() {
    std::vector<std::string> out;
    for (const char* name : {"RenderTest", "ProvingGround"})
        if (std::filesystem::exists(std::string(OFFROAD_ASSETS_DIR) + "/scenes/" + name + ".json"))
            out.push_back(name);
    return out;
}

void BM_BuildFrame(benchmark::State& state, const std::string& scene) {
    auto app = MakeApp(true, scene);
    if (!app) {
        state.SkipWithError("the scene does not load");
        return;
    }
    for (int i = 0; i < 10; ++i)
        app->Frame();  // particles running, starts done
    // Kept outside the loop, so the same object is refilled each time and the last build is still
    // there for the counts below.
    eng::FrameData frame;
    for (auto _ : state) {
        eng::BuildFrame(app->world(), 1280, 720, frame);
        benchmark::DoNotOptimize(frame.cameras.data());
    }
    // Totals cover every camera, both opaque and transparent lists: a mesh of 12 triangles drawn
    // by two cameras adds 2 items and 24 triangles.
    size_t items = 0, triangles = 0;
    for (const auto& view : frame.cameras)
        for (const auto* list : {&view.opaque, &view.transparent})
            for (const eng::DrawItem* item : *list) {
                ++items;
                triangles += item->mesh->triangleCount();
            }
    state.counters["items"] = static_cast<double>(items);
    state.counters["shadow_casters"] = static_cast<double>(frame.shadowCasters.size());
    state.counters["scene_triangles"] = static_cast<double>(triangles);
}

void Windowed(const std::string& scene, eng::RenderTier tier, int frames, const std::string& screenshot) {
    // Set before the app is made, so booting and loading already happen under the tier being
    // measured.
    eng::SetRenderTier(tier);
    auto app = MakeApp(false, scene);
    // An app may boot without getting a window, so a successful start alone is not enough: its
    // frame rate would say nothing about drawing.
    if (!app || !app->driver().windowed()) {
        std::printf("render %s: no display, windowed figures skipped\n", scene.c_str());
        return;
    }
    // Ten frames run before the clock starts, keeping first-frame work out of the figure. With 120
    // frames in 2 s the line then reads 60.0 fps.
    for (int i = 0; i < 10; ++i)
        app->Frame();
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < frames; ++i)
        app->Frame();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const eng::RenderStats& stats = eng::RendererOf(app->driver())->stats();
    std::printf("render %s 1280x720, %s tier: %.1f fps, %d draw calls, %lld triangles per frame\n",
                scene.c_str(), tier == eng::RenderTier::Low ? "low" : "high", frames / seconds,
                stats.drawCalls, static_cast<long long>(stats.triangles));
    std::fflush(stdout);  // a crash in a later scene must not swallow this one
    if (!screenshot.empty()) {
        std::string error;
        if (!app->driver().SaveScreenshot(screenshot, error)) std::printf("screenshot: %s\n", error.c_str());
    }
}

}  // namespace

int main(int argc, char** argv) {
    eng::log::SetPrinting(false);
    benchmark::Initialize(&argc, argv);
    int frames = 120;
    std::string screenshot;
    // Stops one short of the end because both flags need a value after them; a flag in last place
    // is ignored.
    for (int i = 1; i + 1 < argc; ++i) {
        const std::string flag = argv[i];
        if (flag == "--frames") frames = std::atoi(argv[++i]);
        if (flag == "--screenshot") screenshot = argv[++i];
    }
    // Registered at run time because the list depends on which scene files exist, and before the
    // run call, which only sees what is registered by then.
    for (const std::string& scene : Scenes())
        benchmark::RegisterBenchmark(("BM_BuildFrame/" + scene).c_str(), BM_BuildFrame, scene)
            ->Unit(benchmark::kMicrosecond);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // With both scenes present this makes four runs, and only the first, the front scene at the
    // high tier, gets the screenshot path. With no scenes the body never runs, so front() is not
    // called on an empty list.
    for (const std::string& scene : Scenes())
        for (const eng::RenderTier tier : {eng::RenderTier::High, eng::RenderTier::Low})
            Windowed(scene, tier, frames,
                     scene == Scenes().front() && tier == eng::RenderTier::High ? screenshot : std::string());
    eng::SetRenderTier(eng::RenderTier::High);
    return 0;
}
