#include "game/level/effects/effects_types.h"

#include "game/level/effects/car_components.h"
#include "game/level/effects/car_sound_system.h"
#include "game/level/effects/inclinometer_script.h"
#include "game/level/effects/npc_generater.h"
#include "game/level/effects/scene_decorations.h"
#include "game/level/effects/skidmarks.h"
#include "game/level/effects/start_line_banner.h"
#include "game/level/effects/wheel_skid.h"

void RegisterEffectsTypes(eng::Registry& registry) {
    CarSoundSystem::Register(registry);
    Skidmarks::Register(registry);
    WheelSkid::Register(registry);
    InclinometerScript::Register(registry);
    CarComponents::Register(registry);
    NpcGenerater::Register(registry);
    RegisterSceneDecorations(registry);
    StartLineBanner::Register(registry);
}
