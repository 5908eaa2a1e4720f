// The touch controls' cost per frame and what the quality setting saves.
//
// BM_TouchAndHudFrame: one frame of touch handling with three fingers down
// (one turning the wheel, one on the gas, one on the brake): the UI's touch
// pass, the steering panel and the HUD's ramps, headless on level 1.
// Then, printed before the timings: draw calls and triangles of the heaviest
// level's frame at the high and at the low quality tier.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <memory>

#include "benchmarks/game_app.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/input/screen.h"
#include "engine/input/touch.h"
#include "engine/render/draw_list.h"
#include "engine/render/frame_stats.h"
#include "engine/render/render_tier.h"
#include "engine/ui/ui_system.h"
#include "game/controls/direksiyon_v1.h"
#include "game/level/flow/input_manager.h"
#include "game/state/game_state.h"
#include "game/state/keys.h"
#include "game/state/scene_names.h"

namespace {

std::unique_ptr<eng::App> StartLevel(int level) {
    eng::Options options;
    options.headless = true;
    options.fresh = true;
    auto app = MakeGameApp(options);
    if (!app) return nullptr;
    GameState::SetInt(keys::CurLev, level);
    GameState::SetInt(keys::CONTROL, 0);
    if (!app->world().LoadSceneNow(scenes::Game)) return nullptr;
    for (int i = 0; i < 30; ++i)
        app->Frame();
    return app;
}

void BM_TouchAndHudFrame(benchmark::State& state) {
    eng::log::SetPrinting(false);
    auto app = StartLevel(0);
    eng::World& world = app->world();
    eng::Touches* touches = world.service<eng::Touches>();
    eng::UiSystem* ui = world.service<eng::UiSystem>();
    const eng::Screen* screen = world.service<eng::Screen>();
    direksiyon_v1* panel = direksiyon_v1::instance.get();
    InputManager_* hud = InputManager_::im.get();
    if (!touches || !ui || !screen || !panel || !hud) {
        state.SkipWithError("level 1 has no touch panel");
        return;
    }
    const glm::vec2 size = screen->size();
    // The HUD's reference canvas is 1920 x 1080; the wheel sits at (300, 300).
    const float s = size.y / 1080.0f;
    const glm::vec2 pivot{300 * s, 300 * s};
    touches->Down(1, pivot + glm::vec2(0, 150 * s));
    touches->Down(2, {size.x - 150 * s, 170 * s});  // gas
    touches->Down(3, {size.x - 380 * s, 150 * s});  // brake
    touches->BeginFrame();
    float angle = 0.0f;
    for (auto _ : state) {
        angle += 0.05f;
        touches->Move(1, pivot + 150 * s * glm::vec2(std::sin(angle), std::cos(angle)));
        touches->BeginFrame();
        ui->HandleTouches(world, *touches, size);
        panel->Update();
        hud->Update();
        benchmark::DoNotOptimize(hud->Turns);
    }
    eng::log::SetPrinting(true);
}
BENCHMARK(BM_TouchAndHudFrame)->Unit(benchmark::kMicrosecond);

// The heaviest level by draw calls at the high tier, then the same frame at the low one.
void PrintQualityTiers() {
    eng::log::SetPrinting(false);
    eng::Options options;
    options.headless = true;
    options.fresh = true;
    auto app = MakeGameApp(options);
    if (!app) return;
    eng::SetRenderTier(eng::RenderTier::High);
    const int heaviest = HeaviestGameLevel(*app);
    eng::FrameData frame;
    GameState::SetInt(keys::CurLev, heaviest);
    app->world().LoadSceneNow(scenes::Game);
    for (int i = 0; i < 20; ++i)
        app->Frame();
    eng::log::SetPrinting(true);
    for (eng::RenderTier tier : {eng::RenderTier::High, eng::RenderTier::Low}) {
        eng::SetRenderTier(tier);
        app->Frame();
        eng::BuildFrame(app->world(), 1280, 720, frame);
        const eng::RenderStats st = eng::CountSceneDraws(frame);
        std::printf("quality %-4s on level %02d: %4d draw calls, %7.1fk triangles, %zu shadow casters\n",
                    tier == eng::RenderTier::High ? "high" : "low", heaviest + 1, st.drawCalls,
                    static_cast<double>(st.triangles) / 1000.0, frame.shadowCasters.size());
    }
    eng::SetRenderTier(eng::RenderTier::High);
}

}  // namespace

int main(int argc, char** argv) {
    PrintQualityTiers();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
