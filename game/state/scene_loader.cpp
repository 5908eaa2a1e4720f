#include "game/state/scene_loader.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/data/registry.h"
#include "game/state/scene_music.h"
#include "game/state/scene_names.h"

eng::World* SceneLoader::world_ = nullptr;

namespace {

// The music manager lives on the object "DATABASE" of every scene that asks
// for a load. A scene without it still loads; only the music stays as it is.
SceneMusic* Music(eng::World* world) {
    eng::GameObject* database = world ? world->Find("DATABASE") : nullptr;
    SceneMusic* music = database ? database->GetComponent<SceneMusic>() : nullptr;
    if (!music) eng::log::Warning("SceneLoader: no MusicManager on \"DATABASE\"; music unchanged");
    return music;
}

}  // namespace

void SceneLoader::OpenLevelName(std::string name) {
    if (SceneMusic* m = Music(world_)) m->OpenGamePlay();
    scenename = std::move(name);
    openlevelname = true;
}

void SceneLoader::OpenLavel(int levelNo) {
    if (SceneMusic* m = Music(world_)) m->OpenGamePlay();
    _levelNo = levelNo;
    openlevel = true;
}

void SceneLoader::RestartLevel() {
    scenename = world_ ? world_->activeSceneName() : std::string();
    openlevelname = true;
}

void SceneLoader::NextLevel() {
    if (_levelNo == MaxLevel) {
        GoMain();
        return;
    }
    _levelNo = _levelNo + 1;
    openlevel = true;
}

void SceneLoader::GoMain() {
    if (SceneMusic* m = Music(world_)) m->OpenMainMenu();
    gomain = true;
}

void SceneLoader::Awake() {
    world_ = &world();
}

// Requests made while no world runs (between test worlds) must not reach a
// world that is gone.
void SceneLoader::OnDestroy() {
    if (world().shuttingDown() && world_ == &world()) world_ = nullptr;
}

void SceneLoader::Begin(const std::string& scene) {
    if (loaderParent) loaderParent->SetActive(true);
    asyLoader = world().LoadSceneAsync(scene);
    enPbar = true;
}

void SceneLoader::Update() {
    if (openlevel) {
        openlevel = false;
        Begin(scenes::NumberedLevel(_levelNo));
        if (progressBar) progressBar->value = asyLoader->progress;
    } else if (enPbar && asyLoader && progressBar) {
        progressBar->value = asyLoader->progress;
    }
    if (gomain) {
        Begin(scenes::Main);
        gomain = false;
    }
    if (openlevelname) {
        openlevelname = false;
        Begin(scenename);
    }
}

void SceneLoader::Register(eng::Registry& registry) {
    registry.Register<SceneLoader>("SceneLoader")
        .Field("loaderParent", &SceneLoader::loaderParent)
        .Field("progressBar", &SceneLoader::progressBar)
        .Field("enPbar", &SceneLoader::enPbar)
        .Static("_levelNo", &SceneLoader::_levelNo)
        .Static("MaxLevel", &SceneLoader::MaxLevel)
        .Static("openlevel", &SceneLoader::openlevel)
        .Static("gomain", &SceneLoader::gomain)
        .Static("openlevelname", &SceneLoader::openlevelname)
        .Static("scenename", &SceneLoader::scenename)
        .Static("active_car", &SceneLoader::active_car)
        .Op("OpenLevelName", &SceneLoader::OpenLevelName)
        .Op("OpenLavel", &SceneLoader::OpenLavel)
        .Op("RestartLevel", &SceneLoader::RestartLevel)
        .Op("NextLevel", &SceneLoader::NextLevel)
        .Op("GoMain", &SceneLoader::GoMain);
}
