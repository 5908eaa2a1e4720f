#include "game/level/truck/level_types.h"

#include "engine/core/world.h"
#include "game/controls/cam_selecter.h"
#include "game/controls/follow_camera_rig.h"
#include "game/level/build/pose_animation.h"
#include "game/level/truck/car_controller.h"
#include "game/level/truck/center_of_mass.h"
#include "game/level/truck/drive_input.h"
#include "game/level/truck/driver_controller.h"
#include "game/level/truck/landspace_car_loader.h"
#include "game/level/truck/level_car_loader.h"
#include "game/level/truck/truck_events.h"

namespace {

// The cameras cannot hear the truck's events from below it, so they are
// pointed from here: the chase rig on "CamKit" first, then the level's other
// rigs (bonnet, orbit, tilt), shown or not, so that a respawn leaves none of
// them on the old truck.
void CamerasFollow(TruckSpawn& spawn) {
    if (auto* rig = spawn.camkit ? spawn.camkit->GetComponent<FollowCameraRig>() : nullptr)
        rig->SetTarget(spawn.car);
    if (auto* selector = spawn.world.FindObjectOfType<CamSelecter>(true)) selector->SetTarget(spawn.car);
}

}  // namespace

void RegisterLevelTypes(eng::Registry& registry) {
    static const eng::ScopedConnection cameras = truck_events::spawned.Connect(&CamerasFollow);
    CarController::Register(registry);
    CenterOfMass::Register(registry);
    DriverController::Register(registry);
    PoseAnimation::Register(registry);
    DriveInput::Register(registry);
    LevelCarLoader::Register(registry);
    LandSpace_CarLoader::Register(registry);
}
