#include "game/challenges/winch/winch_types.h"

#include "engine/render/mesh_merge.h"
#include "game/challenges/winch/linerenderscript.h"
#include "game/challenges/winch/move_towards_object.h"
#include "game/challenges/winch/winch_bank.h"
#include "game/challenges/winch/winch_select.h"
#include "game/challenges/winch/winch_system.h"
#include "game/level/assembly/challenge_builders.h"
#include "game/level/build/level_data.h"
#include "game/level/truck/truck_events.h"

namespace {

// The winch (tag "winchsystem") pulls the truck just spawned.
void WinchTakesTruck(TruckSpawn& spawn) {
    if (winchSystem* winch = winchSystem::Find(spawn.world)) winch->currentCar = spawn.car;
}

// A level's winch banks, across the road; each bank is merged with the
// ground it stands on, its post (the anchor) with it.
void BuildWinchBanks(const LevelSite& site) {
    const RoadFrame road{site.onGround, [&site](float at) { return RouteDirection(site.data, at); },
                         site.data.roadWidth};
    for (const WinchBankData& bank : site.data.winch) {
        eng::GameObject& post = BuildWinchBank(site.level.world(), site.level, road, bank);
        eng::MarkStatic(post.parent() ? *post.parent() : post);
    }
}

}  // namespace

void RegisterWinchTypes(eng::Registry& registry) {
    static const eng::ScopedConnection truck = truck_events::spawned.Connect(&WinchTakesTruck);
    AddChallengeBuilder(BuildStage::WithGround, "winch", &BuildWinchBanks);
    AddAnchorFitter("winch", &AddWinchRope);
    winchSystem::Register(registry);
    winchSelect::Register(registry);
    Linerenderscript::Register(registry);
    MoveTowardsObject::Register(registry);
}
