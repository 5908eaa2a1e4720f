#include "game/level/ground/register_ground.h"

#include "game/level/ground/car_damage.h"
#include "game/level/ground/chained_tyre_gameplay.h"
#include "game/level/ground/damage_view.h"
#include "game/level/ground/ground_change.h"
#include "game/level/ground/mud_texture_script.h"

void RegisterGroundTypes(eng::Registry& registry) {
    GroundChange::Register(registry);
    ChainedTyreGameplay::Register(registry);
    mudtextureScript::Register(registry);
    CarDamage::Register(registry);
    RegisterDamageViews(registry);
}
