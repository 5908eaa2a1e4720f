#include "game/menu/showroom_builder.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/data/registry.h"
#include "engine/physics/rigidbody.h"
#include "game/level/level_car_loader.h"
#include "game/menu/manager_main.h"

void ShowroomBuilder::Awake() {
    if (!manager) return;
    for (const std::string& name : trucks) {
        eng::ObjectRef car = SpawnTruck(world(), name, glm::vec3(0.0f), glm::quat(1, 0, 0, 0));
        if (car) {
            car->SetParent(&gameObject(), false);
            car->transform().localPosition = glm::vec3(0.0f, standHeight, 0.0f);
            // On show only: it stands on the turntable and never drives off.
            if (auto* body = car->GetComponent<eng::Rigidbody>()) body->isKinematic = true;
            car->SetActive(false);
        } else {
            eng::log::Warning("showroom: no truck \"" + name + "\"");
        }
        manager->All_Cars.push_back(car);
        manager->All_CarsUI.push_back(car);
        manager->All_ChainedCarsUI.push_back(car);  // chained tyres come with the truck equipment
    }
}

void ShowroomBuilder::Update() {
    angle_ = std::fmod(angle_ + spinSpeed * world().time().deltaTime, 360.0f);
    transform().SetLocalEulerAngles(glm::vec3(0.0f, angle_, 0.0f));
}

void ShowroomBuilder::Register(eng::Registry& registry) {
    registry.Register<ShowroomBuilder>("ShowroomBuilder")
        .Field("manager", &ShowroomBuilder::manager)
        .Field("trucks", &ShowroomBuilder::trucks)
        .Field("spinSpeed", &ShowroomBuilder::spinSpeed)
        .Field("standHeight", &ShowroomBuilder::standHeight);
}
