// Scene loading and frame costs of the engine core, headless.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/data/registry.h"
#include "engine/data/scene_catalog.h"
#include "engine/ui/widgets.h"

namespace {

// 1,000 objects: 50 panels of 19 widgets each (labels, bars, buttons bound to
// the panel), the shape of a busy menu scene.
std::string ThousandObjectScene() {
    std::string s = R"({"objects": [)";
    int count = 0;
    for (int p = 0; p < 50; ++p) {
        const std::string panel = "Panel" + std::to_string(p);
        // JSON allows no trailing comma, so every entry but the first puts one in front of itself.
        s += (p ? "," : "") + std::string(R"({"name": ")") + panel +
             R"(", "components": [{"type": "Panel", "alpha": 0.5}], "children": [)";
        ++count;
        for (int w = 0; w < 19; ++w) {
            const std::string name = "W" + std::to_string(w);
            s += w ? "," : "";
            // The 19 widgets come out as 7 labels, 6 bars and 6 buttons. W2 is the first button (2
            // % 3 == 2), so the path each button clicks, such as Panel7/W2, does name a Button.
            // Widget names repeat in every panel, hence the panel's name in the path.
            if (w % 3 == 0) {
                s += R"({"name": ")" + name +
                     R"(", "position": [1, 2, 3], "components": [{"type": "Label", "text": "hello"}]})";
            } else if (w % 3 == 1) {
                s += R"({"name": ")" + name + R"(", "components": [{"type": "ProgressBar", "value": 0.25}]})";
            } else {
                s += R"({"name": ")" + name +
                     R"(", "components": [{"type": "Button", "onClick": [{"object": ")" + panel +
                     R"(/W2", "component": "Button", "operation": "Click"}]}]})";
            }
            ++count;
        }
        s += "]}";
    }
    s += "]}";
    // 50 panels of 1 + 19 objects give 1,000. The load benchmark reports that number as a
    // constant, so changing the shape must fail here.
    if (count != 1000) std::abort();
    return s;
}

// Member order matters: the catalog is built from the registry, and the world holds pointers to
// both, so it comes last and is destroyed first. Types are registered before any scene is loaded.
struct Fixture {
    eng::Registry registry;
    eng::SceneCatalog catalog{registry};
    eng::World world;
    Fixture() {
        eng::RegisterUiTypes(registry);
        world.SetReflection(&registry);
        world.SetSceneSource(&catalog);
        world.SetService<eng::Registry>(&registry);
    }
};

void BM_LoadThousandObjectScene(benchmark::State& state) {
    eng::log::SetPrinting(false);
    const std::string text = ThousandObjectScene();
    Fixture f;
    // The generator refers to text instead of copying it; text is declared before the fixture and
    // so outlives it.
    f.catalog.AddGenerated("Big", [&text](const std::string&) { return text; });
    f.catalog.AddGenerated("Empty", [](const std::string&) { return std::string(R"({"objects": []})"); });
    for (auto _ : state) {
        if (!f.world.LoadSceneNow("Big")) state.SkipWithError("the 1,000-object scene did not load");
        // Going back to the empty scene is not timed, and it gives each timed load the same
        // starting point.
        state.PauseTiming();
        f.world.LoadSceneNow("Empty");
        state.ResumeTiming();
    }
    state.counters["objects"] = 1000;
    eng::log::SetPrinting(true);
}
BENCHMARK(BM_LoadThousandObjectScene)->Unit(benchmark::kMillisecond);

// One headless frame over a 1,000-object scene whose components do nothing:
// the engine's fixed overhead per frame (phases, snapshot, timers).
void BM_FrameThousandObjects(benchmark::State& state) {
    eng::log::SetPrinting(false);
    Fixture f;
    std::string text = R"({"objects": [)";
    for (int i = 0; i < 1000; ++i)
        text += (i ? "," : "") + std::string(R"({"name": "O)") + std::to_string(i) +
                R"(", "components": [{"type": "Label"}]})";
    text += "]}";
    f.catalog.AddGenerated("Flat", [&text](const std::string&) { return text; });
    f.world.LoadSceneNow("Flat");
    // Every iteration advances the world by the same sixtieth of a second, however long the frame
    // really took.
    for (auto _ : state)
        f.world.Frame(1.0 / 60.0);
    eng::log::SetPrinting(true);
}
BENCHMARK(BM_FrameThousandObjects)->Unit(benchmark::kMicrosecond);

}  // namespace

// The library supplies main here, so each benchmark switches log printing off and on again itself.
BENCHMARK_MAIN();
