#pragma once

#include <memory>

#include "engine/app/app.h"
#include "engine/core/world.h"
#include "engine/render/draw_list.h"
#include "engine/render/frame_stats.h"
#include "game/game_setup.h"
#include "game/level/flow/input_manager.h"
#include "game/state/game_state.h"
#include "game/state/keys.h"
#include "game/state/scene_names.h"

// The real game as the executable sets it up, for benchmarks; null when it cannot start.
inline std::unique_ptr<eng::App> MakeGameApp(const eng::Options& options) {
    eng::GameHooks hooks;
    hooks.registerTypes = game::RegisterTypes;
    hooks.registerContent = game::RegisterContent;
    hooks.bindStore = game::BindStore;
    hooks.assetsDir = OFFROAD_ASSETS_DIR;
    auto app = std::make_unique<eng::App>(options, hooks);
    if (!app->Init()) return nullptr;
    return app;
}

// The level of "Game" whose frame has the most draw calls 20 frames after its
// load, at the renderer's current tier, counted headless; 0 when none loads.
inline int HeaviestGameLevel(eng::App& app) {
    eng::FrameData frame;
    int heaviest = 0, heaviestCalls = -1, levels = 1;
    for (int level = 0; level < levels; ++level) {
        GameState::SetInt(keys::CurLev, level);
        if (!app.world().LoadSceneNow(scenes::Game)) break;
        if (InputManager_::im) levels = static_cast<int>(InputManager_::im->All_Levels.size());
        for (int i = 0; i < 20; ++i)
            app.Frame();
        eng::BuildFrame(app.world(), 1280, 720, frame);
        const int calls = eng::CountSceneDraws(frame).drawCalls;
        if (calls > heaviestCalls) heaviestCalls = calls, heaviest = level;
    }
    return heaviest;
}
