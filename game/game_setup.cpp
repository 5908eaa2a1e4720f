#include "game/game_setup.h"

#include <fstream>

#include "engine/data/registry.h"
#include "engine/data/resources.h"
#include "engine/data/scene_catalog.h"
#include "game/autopilot/autopilot.h"
#include "game/autopilot/winch_autopilot.h"
#include "game/challenges/effects/effects_types.h"
#include "game/challenges/ground/register_ground.h"
#include "game/challenges/mission/register_mission.h"
#include "game/challenges/race/race_types.h"
#include "game/challenges/winch/winch_types.h"
#include "game/content/content_setup.h"
#include "game/controls/cam_select_button.h"
#include "game/controls/cam_selecter.h"
#include "game/controls/camera_behaviours.h"
#include "game/controls/camera_rotate.h"
#include "game/controls/controls_setup.h"
#include "game/controls/follow_camera_rig.h"
#include "game/controls/music_manager.h"
#include "game/garage/garage_setup.h"
#include "game/level/assembly/level_builder.h"
#include "game/level/assembly/level_scene.h"
#include "game/level/flow/distance_to_finish.h"
#include "game/level/flow/input_manager.h"
#include "game/level/flow/level_result_types.h"
#include "game/level/flow/level_time_up.h"
#include "game/level/truck/level_types.h"
#include "game/menu/menu_setup.h"
#include "game/services/services_setup.h"
#include "game/state/auto_load_menu_scene.h"
#include "game/state/game_state.h"
#include "game/state/load_next.h"
#include "game/state/scene_loader.h"
#include "game/state/scene_names.h"
#include "game/training/training_setup.h"
#include "game/training/tuning_scene.h"

namespace game {

void RegisterTypes(eng::Registry& registry) {
    MusicManager::Register(registry);
    RegisterControlTypes(registry);
    CamSelectButton::Register(registry);
    CamSelecter::Register(registry);
    CameraRotate::Register(registry);
    FollowCameraRig::Register(registry);
    RegisterCameraBehaviours(registry);
    SceneLoader::Register(registry);
    RegisterLevelResultTypes(registry);
    InputManager_::Register(registry);
    Autopilot::Register(registry);
    WinchAutopilot::Register(registry);
    LoadNext::Register(registry);
    AutoLoadMenuScene::Register(registry);
    RegisterLevelTypes(registry);
    RegisterHaulTypes(registry);
    LevelBuilder::Register(registry);
    LevelTimeUp::Register(registry);
    DistanceToFinish::Register(registry);
    RegisterEffectsTypes(registry);
    RegisterWinchTypes(registry);
    RegisterRaceTypes(registry);
    RegisterGroundTypes(registry);
    RegisterContentTypes(registry);
    RegisterMenuTypes(registry);
    RegisterGarageTypes(registry);
    RegisterTrainingTypes(registry);
    RegisterServiceTypes(registry);
}

void RegisterContent(eng::SceneCatalog& catalog, eng::Resources& resources, const std::string& assetsDir) {
    const std::string sceneDir = assetsDir + "/scenes/";
    LevelBuilder::SetLevelFolder(assetsDir + "/levels");
    for (const std::string& name : scenes::All()) {
        // Numbered levels and free-drive maps: the level HUD of "Game" around
        // one level, generated from the number or read from the levels folder.
        if (const auto level = OneLevelOfScene(name)) {
            const std::string game = sceneDir + "Game.json";
            catalog.AddGenerated(name, [game, one = *level](const std::string&) {
                std::string text;
                eng::ReadTextFile(game, text);
                return OneLevelScene(text, one).value_or(std::string("{\"objects\": []}"));
            });
            continue;
        }
        if (name == scenes::Tuning) {
            const std::string source = sceneDir + scenes::NewTuning + ".json";
            catalog.AddGenerated(name, [source](const std::string&) {
                std::string text;
                eng::ReadTextFile(source, text);
                return TuningSceneText(std::move(text));
            });
            continue;
        }
        const std::string file = sceneDir + name + ".json";
        if (std::ifstream(file).good()) {
            catalog.AddFile(name, file);
            continue;
        }
        // Scenes whose content has not been built yet share one small
        // template: the loader with its overlay and bar, and "DATABASE".
        const std::string templ = sceneDir + "templates/placeholder.json";
        catalog.AddGenerated(name, [templ, name](const std::string&) {
            std::string text;
            eng::ReadTextFile(templ, text);
            const std::string marker = "@SCENE@";
            for (size_t at = text.find(marker); at != std::string::npos;
                 at = text.find(marker, at + name.size()))
                text.replace(at, marker.size(), name);
            return text;
        });
    }
    // The renderer's own showcase, after every scene of the game.
    catalog.AddFile("RenderTest", sceneDir + "RenderTest.json");
    AddTruckResources(resources, assetsDir);  // "CARS/<name>": built from assets/trucks/<name>.json
}

void BindStore(eng::PrefStore* store) {
    GameState::Bind(store);
}

}  // namespace game
