#include "game/challenges/effects/inclinometer_script.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/core/world.h"
#include "engine/data/registry.h"
#include "game/challenges/effects/current_vehicle.h"

namespace {

void TurnNeedle(const eng::ObjectRef& needle, float degrees) {
    if (!needle) return;
    needle->transform().SetRotation(glm::angleAxis(glm::radians(degrees), glm::vec3(0, 0, 1)));
}

}  // namespace

void InclinometerScript::Start() {
    incline = false;
    Invoke("checkgame", 1.0f);
}

void InclinometerScript::checkgame() {
    player = SurfaceSelectorVehicle(world());
    incline = true;
}

void InclinometerScript::Update() {
    if (incline && player && player->alive()) {
        const glm::vec3 angles = player->transform().eulerAngles();
        TurnNeedle(siderectTransform, angles.z);
        TurnNeedle(frontrecttransform, angles.x);
    } else if (eng::ObjectRef truck = SurfaceSelectorVehicle(world())) {
        player = std::move(truck);
    }
}

void InclinometerScript::Register(eng::Registry& registry) {
    registry.Register<InclinometerScript>("InclinometerScript")
        .Field("player", &InclinometerScript::player)
        .Field("siderectTransform", &InclinometerScript::siderectTransform)
        .Field("frontrecttransform", &InclinometerScript::frontrecttransform)
        .Field("incline", &InclinometerScript::incline)
        .Op("checkgame", &InclinometerScript::checkgame);
}
