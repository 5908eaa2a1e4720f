#include "game/level/level_types.h"

#include "game/level/car_controller.h"
#include "game/level/center_of_mass.h"
#include "game/level/drive_input.h"
#include "game/level/driver_controller.h"
#include "game/level/landspace_car_loader.h"
#include "game/level/level_car_loader.h"
#include "game/level/pose_animation.h"

void RegisterLevelTypes(eng::Registry& registry) {
    CarController::Register(registry);
    CenterOfMass::Register(registry);
    DriverController::Register(registry);
    PoseAnimation::Register(registry);
    DriveInput::Register(registry);
    LevelCarLoader::Register(registry);
    LandSpace_CarLoader::Register(registry);
}
