#include "game/menu/showroom_builder.h"

#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/data/registry.h"
#include "game/level/truck/level_car_loader.h"
#include "game/menu/manager_main.h"
#include "game/menu/showroom_stand.h"

void ShowroomBuilder::Awake() {
    if (!manager) return;
    for (const std::string& name : trucks) {
        eng::ObjectRef car = SpawnTruck(world(), name, glm::vec3(0.0f), glm::quat(1, 0, 0, 0));
        if (car) {
            car->SetParent(&gameObject(), false);
            auto stand = std::make_shared<ShowroomStand>();
            stand->position = glm::vec3(0.0f, standHeight, 0.0f);
            car->AddComponent(stand);
            car->SetActive(false);  // showing it puts it on the stand
        } else {
            eng::log::Warning("showroom: no truck \"" + name + "\"");
        }
        manager->All_Cars.push_back(car);
        manager->All_CarsUI.push_back(car);
        manager->All_ChainedCarsUI.push_back(car);  // chained tyres come with the truck equipment
    }
}

// The menu camera follows `currentcar`, which the scene points at the focus.
void ShowroomBuilder::Start() {
    if (manager) manager->camtocurrentcar();
}

void ShowroomBuilder::LateUpdate() {
    if (!manager || !focus) return;
    for (const eng::ObjectRef& car : manager->All_CarsUI)
        if (car && car->activeSelf()) {
            focus->transform().SetPosition(car->transform().position());
            return;
        }
}

void ShowroomBuilder::Register(eng::Registry& registry) {
    registry.Register<ShowroomBuilder>("ShowroomBuilder")
        .Field("manager", &ShowroomBuilder::manager)
        .Field("trucks", &ShowroomBuilder::trucks)
        .Field("standHeight", &ShowroomBuilder::standHeight)
        .Field("focus", &ShowroomBuilder::focus);
}
