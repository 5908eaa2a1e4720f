#include "game/level/truck/landspace_car_loader.h"

#include "engine/core/world.h"
#include "engine/data/registry.h"
#include "game/controls/follow_camera_rig.h"
#include "game/level/truck/level_car_loader.h"

namespace {

// The truck's paint component applies the colour stored under its final name.
void RefreshPaint(eng::GameObject& /*car*/) {}
// The follow camera follows the truck.
void CameraFollow(eng::GameObject* camkit, const eng::ObjectRef& car) {
    if (auto* rig = camkit ? camkit->GetComponent<FollowCameraRig>() : nullptr) rig->SetTarget(car);
}

}  // namespace

void LandSpace_CarLoader::LoadAscCar(std::string carName) {
    if (!CreatePoint)
        if (eng::GameObject* cp = world().Find("CP")) CreatePoint = cp->shared_from_this();
    const eng::Transform& at = CreatePoint ? CreatePoint->transform() : transform();
    eng::ObjectRef car = SpawnTruck(world(), carName, at.position(), at.rotation());
    if (!car) return;
    RefreshPaint(*car);
    CameraFollow(camkit.get(), car);
    ACTIVE_CAR = car;
    spawned_ = car.get();
}

// The truck goes with the scene; a newer loader's truck stays.
void LandSpace_CarLoader::OnDestroy() {
    if (ACTIVE_CAR && ACTIVE_CAR.get() == spawned_) ACTIVE_CAR.reset();
    spawned_ = nullptr;
}

void LandSpace_CarLoader::Register(eng::Registry& registry) {
    registry.Register<LandSpace_CarLoader>("LandSpace_CarLoader")
        .Field("CreatePoint", &LandSpace_CarLoader::CreatePoint)
        .Field("camkit", &LandSpace_CarLoader::camkit)
        .Static("ACTIVE_CAR", &LandSpace_CarLoader::ACTIVE_CAR)
        .Op("LoadAscCar", &LandSpace_CarLoader::LoadAscCar);
}
