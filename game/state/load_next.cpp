#include "game/state/load_next.h"

#include "engine/core/world.h"
#include "engine/data/registry.h"
#include "game/state/scene_names.h"

void LoadNext::OnEnable() {
    StartSequence(Delayed());
}

eng::Sequence LoadNext::Delayed() {
    co_await eng::WaitRealtime(1.5);
    if (Tuning) {
        world().LoadScene(scenes::Main);
    } else {
        // The showroom controller is told a game starts (it uses up a video
        // trial) once the showroom exists; until then there is no one to tell.
        world().LoadScene(scenes::Game);
    }
}

void LoadNext::checkscene() {
    world().LoadScene(Tuning ? scenes::Main : scenes::Game);
}

void LoadNext::Register(eng::Registry& registry) {
    registry.Register<LoadNext>("LoadNext")
        .Field("Tuning", &LoadNext::Tuning)
        .Op("checkscene", &LoadNext::checkscene);
}
