#include "game/level/winch/winch_types.h"

#include "game/level/winch/linerenderscript.h"
#include "game/level/winch/move_towards_object.h"
#include "game/level/winch/winch_autopilot.h"
#include "game/level/winch/winch_select.h"
#include "game/level/winch/winch_system.h"

void RegisterWinchTypes(eng::Registry& registry) {
    winchSystem::Register(registry);
    winchSelect::Register(registry);
    Linerenderscript::Register(registry);
    MoveTowardsObject::Register(registry);
    WinchAutopilot::Register(registry);
}
