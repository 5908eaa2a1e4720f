#pragma once

#include <memory>

#include "engine/app/app.h"
#include "game/game_setup.h"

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
