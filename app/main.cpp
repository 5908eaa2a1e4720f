#include "engine/app/app.h"
#include "game/game_setup.h"

int main(int argc, char** argv) {
    eng::GameHooks hooks;
    hooks.registerTypes = game::RegisterTypes;
    hooks.registerContent = game::RegisterContent;
    hooks.bindStore = game::BindStore;
    hooks.assetsDir = OFFROAD_ASSETS_DIR;
    return eng::RunApp(argc, argv, hooks);
}
