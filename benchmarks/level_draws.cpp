// Draw calls and triangles of every level's frame, headless: each level shown
// in "Game", its truck spawned and settled, then the frame the player's camera
// sees counted as the GL backend would draw it (shadow pass, sky, meshes,
// billboards; the HUD canvas comes on top). One line per level, then the
// heaviest level against the frame budget.
//
//   level_draws [--frames N] [--windowed]
//     --frames N   frames run before counting (default 60)
//     --windowed   draw with GL as well (needs a display) and print what GL
//                  counted for the same frame, the HUD canvas included
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "benchmarks/game_app.h"
#include "engine/app/app.h"
#include "engine/app/window_driver.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/render/draw_list.h"
#include "engine/render/frame_stats.h"
#include "engine/render/renderer.h"
#include "game/level/input_manager.h"
#include "game/state/game_state.h"
#include "game/state/keys.h"
#include "game/state/scene_names.h"

namespace {

constexpr int kCallBudget = 200, kCallAim = 150;
constexpr int64_t kTriangleBudget = 300000;

struct LevelDraws {
    int level = 0;
    eng::RenderStats stats;
    size_t shadowCasters = 0;
};

std::string Thousands(int64_t triangles) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1fk", static_cast<double>(triangles) / 1000.0);
    return text;
}

}  // namespace

int main(int argc, char** argv) {
    int settle = 60;
    bool windowed = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--frames" && i + 1 < argc) settle = std::atoi(argv[++i]);
        if (arg == "--windowed") windowed = true;
    }
    eng::log::SetPrinting(false);
    eng::Options options;
    options.headless = !windowed;
    options.fresh = true;
    auto app = MakeGameApp(options);
    if (!app) {
        std::printf("level draws: the game does not start\n");
        return 1;
    }
    eng::Renderer* gl = windowed && app->driver().windowed() ? eng::RendererOf(app->driver()) : nullptr;
    if (windowed && !gl) {
        std::printf("level draws: no display for --windowed\n");
        return 1;
    }
    LevelDraws heaviest, densest;
    int levels = 1, over = 0;
    eng::FrameData frame;
    for (int level = 0; level < levels; ++level) {
        GameState::SetInt(keys::CurLev, level);
        if (!app->world().LoadSceneNow(scenes::Game)) {
            std::printf("level %02d: \"%s\" does not load\n", level + 1, scenes::Game);
            return 1;
        }
        if (InputManager_::im) levels = static_cast<int>(InputManager_::im->All_Levels.size());
        for (int i = 0; i < settle; ++i)
            app->Frame();
        if (!gl) eng::BuildFrame(app->world(), 1280, 720, frame);
        const eng::FrameData& counted = gl ? gl->lastFrame() : frame;
        LevelDraws d{level, eng::CountSceneDraws(counted), counted.shadowCasters.size()};
        std::printf("level %02d: %4d draw calls (%zu shadow casters, %d items seen), %8s triangles\n",
                    level + 1, d.stats.drawCalls, d.shadowCasters, d.stats.drawItems,
                    Thousands(d.stats.triangles).c_str());
        if (gl)
            std::printf("          GL drew %4d draw calls, %8s triangles (%d for the HUD canvas)\n",
                        gl->stats().drawCalls, Thousands(gl->stats().triangles).c_str(),
                        gl->stats().drawCalls - d.stats.drawCalls);
        if (d.stats.drawCalls > kCallBudget || d.stats.triangles > kTriangleBudget) ++over;
        if (level == 0 || d.stats.drawCalls > heaviest.stats.drawCalls) heaviest = d;
        if (level == 0 || d.stats.triangles > densest.stats.triangles) densest = d;
    }
    eng::log::SetPrinting(true);
    std::printf(
        "heaviest: level %02d, %d draw calls, %s triangles; most triangles: level %02d, %s "
        "(a frame's budget: %d calls, aiming at %d, and %s triangles); %d of %d levels over\n",
        heaviest.level + 1, heaviest.stats.drawCalls, Thousands(heaviest.stats.triangles).c_str(),
        densest.level + 1, Thousands(densest.stats.triangles).c_str(), kCallBudget, kCallAim,
        Thousands(kTriangleBudget).c_str(), over, levels);
    return 0;
}
