#include "game/state/load_next.h"

#include "engine/core/world.h"
#include "engine/data/registry.h"
#include "game/state/car_choice.h"
#include "game/state/scene_names.h"

void LoadNext::OnEnable() {
    StartSequence(Delayed());
}

eng::Sequence LoadNext::Delayed() {
    co_await eng::WaitRealtime(1.5);
    if (Tuning) {
        world().LoadScene(scenes::Main);
    } else {
        // A truck lent for a try is used up by the level it is driven in.
        TellMenuGameStarting(world());
        world().LoadScene(scenes::Game);
    }
}

void LoadNext::checkscene() {
    if (!Tuning) TellMenuGameStarting(world());
    world().LoadScene(Tuning ? scenes::Main : scenes::Game);
}

void LoadNext::Register(eng::Registry& registry) {
    registry.Register<LoadNext>("LoadNext")
        .Field("Tuning", &LoadNext::Tuning)
        .Op("checkscene", &LoadNext::checkscene);
}
