// Draw calls and triangles over whole drives, headless: every level of "Game"
// and every numbered scene driven by the autopilot from the start to its
// result panel, each frame counted as the GL backend would draw it (shadow
// pass, sky, meshes, billboards) plus the HUD canvas as the GL canvas batches
// it. One line per drive with its worst frame, then the worst frame of all
// against the budget of 100 calls and 300k triangles.
//
//   level_draws [--limit SECONDS] [--only NAME] [--windowed]
//     --limit SECONDS  game time a drive may take before it is cut (default 150)
//     --only NAME      one drive: "Game_07" or "T1_42"
//     --windowed       draw with GL as well (needs a display) and check that
//                      GL drew what the headless count says
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "benchmarks/game_app.h"
#include "engine/app/app.h"
#include "engine/app/window_driver.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/render/draw_list.h"
#include "engine/render/frame_stats.h"
#include "engine/render/renderer.h"
#include "engine/ui/ui_system.h"
#include "game/autopilot/autopilot.h"
#include "game/state/game_state.h"
#include "game/state/keys.h"

namespace {

constexpr int kCallBudget = 100;
constexpr int64_t kTriangleBudget = 300000;
constexpr int kLevels = 32, kNumbered = 100;

struct Drive {
    std::string name;  // "Game_07", "T1_42"
    std::string scene;
    int curLev = 0;
    std::string panel = "/HUD/Success";
};

struct Worst {
    int calls = 0, hudCalls = 0, frame = 0;
    int64_t triangles = 0;
    size_t shadowCasters = 0, items = 0;
    bool finished = false;
    int frames = 0;
};

std::string Thousands(int64_t triangles) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1fk", static_cast<double>(triangles) / 1000.0);
    return text;
}

std::vector<Drive> Drives() {
    std::vector<Drive> out;
    for (int l = 1; l <= kLevels; ++l) {
        char name[16];
        std::snprintf(name, sizeof name, "Game_%02d", l);
        out.push_back({name, "Game", l - 1});
    }
    for (int n = 1; n <= kNumbered; ++n) {
        char name[16];
        std::snprintf(name, sizeof name, "T1_%02d", n);
        out.push_back({name, name, 0, n == kNumbered ? "/HUD/FullyCompleted" : "/HUD/Success"});
    }
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    double limit = 150.0;
    std::string only;
    bool windowed = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--limit" && i + 1 < argc) limit = std::atof(argv[++i]);
        if (arg == "--only" && i + 1 < argc) only = argv[++i];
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
    eng::Renderer* renderer = eng::RendererOf(app->driver());
    if (!renderer) {
        std::printf("level draws: no renderer\n");
        return 1;
    }
    const bool gl = renderer->draws();
    if (windowed && !gl) {
        std::printf("level draws: no display for --windowed\n");
        return 1;
    }
    Worst all;
    std::string allName;
    int over = 0, drives = 0, unfinished = 0, mismatched = 0;
    eng::FrameData frame;
    for (const Drive& d : Drives()) {
        if (!only.empty() && d.name != only) continue;
        GameState::SetInt(keys::CurLev, d.curLev);
        GameState::SetInt(keys::HighLev, d.curLev);
        // The winch levels' banks are climbed on the winch, as the autopilot tests do.
        GameState::SetInt(keys::CarWinch(0), 1);
        if (!app->world().LoadSceneNow(d.scene)) {
            std::printf("%s: \"%s\" does not load\n", d.name.c_str(), d.scene.c_str());
            return 1;
        }
        Autopilot::Engage(true);
        Worst w;
        const int frames = static_cast<int>(limit * 60.0);
        eng::GameObject* panel = nullptr;
        for (int f = 0; f < frames; ++f) {
            app->Frame();
            // The frame just drawn (GL) or the one a GPU would be handed (headless):
            // headless runs lay the HUD out without painting it, so it is painted
            // here onto the null canvas, which counts calls as the GL canvas batches.
            if (!gl) {
                eng::BuildFrame(app->world(), 1280, 720, frame);
                app->ui().Draw(app->world(), renderer->canvas(), {1280.0f, 720.0f});
                renderer->Render(app->world(), 1280, 720);
            }
            const eng::FrameData& counted = gl ? renderer->lastFrame() : frame;
            const eng::RenderStats scene = eng::CountSceneDraws(counted);
            // Headless the renderer's own figures are the canvas alone; with GL they are everything.
            const int hud = gl ? renderer->stats().drawCalls - scene.drawCalls : renderer->stats().drawCalls;
            const int calls = scene.drawCalls + hud;
            if (gl && hud < 0) ++mismatched;
            if (calls > w.calls) {
                w.calls = calls;
                w.hudCalls = hud;
                w.frame = f;
                w.shadowCasters = counted.shadowCasters.size();
                w.items = counted.items.size();
            }
            w.triangles = std::max(w.triangles, scene.triangles);
            w.frames = f + 1;
            if (!panel || !panel->alive()) panel = app->world().FindByPath(d.panel);
            if (panel && panel->activeInHierarchy()) {
                w.finished = true;
                break;
            }
        }
        Autopilot::Engage(false);
        ++drives;
        if (!w.finished) ++unfinished;
        std::printf(
            "%-8s worst frame %4d draw calls (%d HUD, %zu draw items, %zu shadow casters) at frame %d of "
            "%d%s; "
            "at most %8s triangles\n",
            d.name.c_str(), w.calls, w.hudCalls, w.items, w.shadowCasters, w.frame, w.frames,
            w.finished ? "" : " (not finished)", Thousands(w.triangles).c_str());
        std::fflush(stdout);
        if (w.calls > kCallBudget || w.triangles > kTriangleBudget) ++over;
        if (drives == 1 || w.calls > all.calls) {
            all = w;
            allName = d.name;
        }
    }
    eng::log::SetPrinting(true);
    std::printf(
        "worst frame of %d whole drives: %s, %d draw calls (%d of them the HUD, %zu draw items); goal at "
        "most "
        "%d calls and %s triangles on every frame; %d drives over, %d not finished\n",
        drives, allName.c_str(), all.calls, all.hudCalls, all.items, kCallBudget,
        Thousands(kTriangleBudget).c_str(), over, unfinished);
    if (mismatched) std::printf("%d frames where GL drew fewer calls than counted\n", mismatched);
    return 0;
}
