#include "game/state/auto_load_menu_scene.h"

#include "engine/core/world.h"
#include "engine/data/registry.h"
#include "game/state/counter.h"
#include "game/state/game_state.h"
#include "game/state/keys.h"
#include "game/state/scene_names.h"

void AutoLoadMenuScene::Start() {
    GameState::SetInt(keys::SharkLevelPopup, 0);
    GameState::SetInt(keys::RatePopup, 0);
    if (GameState::HasKey(keys::SceneLoadCount)) {
        GameState::SetInt(keys::SceneLoadCount, CountUp(GameState::GetInt(keys::SceneLoadCount)));
    } else {
        GameState::SetInt(keys::SceneLoadCount, 1);
    }
    StartSequence(OpenMenu());
}

eng::Sequence AutoLoadMenuScene::OpenMenu() {
    co_await eng::WaitSeconds(5.0);
    world().LoadScene(scenes::Main);
}

void AutoLoadMenuScene::Register(eng::Registry& registry) {
    registry.Register<AutoLoadMenuScene>("AutoLoadMenuScene");
}
