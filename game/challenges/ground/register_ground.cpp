#include "game/challenges/ground/register_ground.h"

#include "engine/core/world.h"
#include "game/challenges/ground/car_damage.h"
#include "game/challenges/ground/chained_tyre_gameplay.h"
#include "game/challenges/ground/current_truck.h"
#include "game/challenges/ground/damage_view.h"
#include "game/challenges/ground/ground_change.h"
#include "game/challenges/ground/mud_texture_script.h"
#include "game/challenges/ground/truck_dirt.h"
#include "game/level/flow/input_manager.h"
#include "game/level/truck/truck_events.h"

namespace {

// The surface selector (tag "groundchange") takes the truck just spawned,
// the truck's damage component tells its level bonus, and a truck put in
// place of the last one starts with clean mud on "MUD Textures".
void GroundTakesTruck(TruckSpawn& spawn) {
    if (GroundChange* ground = GroundChange::Of(spawn.world)) ground->SetVehicle(spawn.car);
    if (const CarDamage* damage = spawn.car->GetComponent<CarDamage>()) spawn.levelBonus = damage->LevelBonus;
    if (mudtextureScript* mud = mudtextureScript::mts.get(); spawn.replacement && mud && mud->alive())
        mud->ResetMudvalue();
}

// The HUD's car reset puts the broken tyre back on; the truck's broken-tyre
// mark stays, so a second hard landing breaks nothing.
void RefitTyres(eng::World& world) {
    if (ChainedTyreGameplay* tyres = ground::CurrentTyres(world)) tyres->RefitTyres();
}

// The truck driven takes the mud of the ground under it, and wears (and
// remembers, for the showroom) the decal of the scene's mud level.
void TyresCleanMud(const eng::World& world) {
    if (ChainedTyreGameplay* tyres = ground::CurrentTyres(world)) tyres->cleanmud();
}
void TyresApplyMud(const eng::World& world) {
    if (ChainedTyreGameplay* tyres = ground::CurrentTyres(world)) tyres->applymud();
}
void TyresWearDecal(const eng::World& world, const std::string& decal, float mudvalue) {
    ChainedTyreGameplay* tyres = ground::CurrentTyres(world);
    if (!tyres) return;
    tyres->MudbodyTexture = decal;
    ground::RememberDirt(tyres->gameObject().name, mudvalue);
}

}  // namespace

void RegisterGroundTypes(eng::Registry& registry) {
    static const eng::ScopedConnection truck = truck_events::spawned.Connect(&GroundTakesTruck);
    static const eng::ScopedConnection reset = InputManager_::OnCarReset.Connect(&RefitTyres);
    static const eng::ScopedConnection cleaned = GroundChange::OnMudCleaned.Connect(&TyresCleanMud);
    static const eng::ScopedConnection applied = GroundChange::OnMudApplied.Connect(&TyresApplyMud);
    static const eng::ScopedConnection decal = mudtextureScript::OnDecal.Connect(&TyresWearDecal);
    GroundChange::Register(registry);
    ChainedTyreGameplay::Register(registry);
    mudtextureScript::Register(registry);
    CarDamage::Register(registry);
    RegisterDamageViews(registry);
}
