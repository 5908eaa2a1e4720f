#include "game/challenges/ground/current_truck.h"

#include "engine/core/world.h"
#include "game/challenges/ground/chained_tyre_gameplay.h"
#include "game/challenges/ground/ground_change.h"

namespace ground {

eng::GameObject* CurrentTruck(const eng::World& world) {
    const GroundChange* g = GroundChange::Of(world);
    if (!g || !g->currentVehicle || !g->currentVehicle->alive()) return nullptr;
    return g->currentVehicle.get();
}

ChainedTyreGameplay* CurrentTyres(const eng::World& world) {
    eng::GameObject* truck = CurrentTruck(world);
    return truck ? truck->GetComponent<ChainedTyreGameplay>() : nullptr;
}

}  // namespace ground
