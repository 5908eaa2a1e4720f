#include "game/challenges/effects/effects_types.h"

#include "game/challenges/effects/car_components.h"
#include "game/challenges/effects/car_sound_system.h"
#include "game/challenges/effects/inclinometer_script.h"
#include "game/challenges/effects/npc_generater.h"
#include "game/challenges/effects/skidmarks.h"
#include "game/challenges/effects/start_line_banner.h"
#include "game/challenges/effects/wheel_skid.h"
#include "game/level/build/scene_decorations.h"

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
