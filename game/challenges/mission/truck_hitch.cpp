#include "game/challenges/mission/truck_hitch.h"

#include <algorithm>

#include "engine/core/world.h"
#include "engine/physics/shape_colliders.h"
#include "game/challenges/mission/joint_connector.h"
#include "game/level/truck/level_car_loader.h"

void TruckHitch::Update() {
    const auto loader = LevelCarLoader::Instance;
    if (!loader || !loader->alive() || !loader->ActiveCar) return;
    if (fitted_.lock() == loader->ActiveCar) return;
    Fit(*loader->ActiveCar);
    fitted_ = loader->ActiveCar;
}

void TruckHitch::Fit(eng::GameObject& truck) {
    if (truck.FindChild("JointPin")) return;
    // At the tow point when the model has one, else at the rear of the body's longest box.
    glm::vec3 at(0.0f, 0.6f, -2.2f);
    if (const eng::GameObject* tow = truck.FindChild("TowPoint")) {
        at = tow->transform().localPosition;
    } else if (const eng::GameObject* coll = truck.FindChild("COLL")) {
        float longest = 0.0f;
        for (const auto& c : coll->components())
            if (const auto* box = dynamic_cast<const eng::BoxCollider*>(c.get());
                box && box->size.z > longest) {
                longest = box->size.z;
                at = coll->transform().localPosition + box->center -
                     glm::vec3(0.0f, box->size.y * 0.5f - 0.15f, box->size.z * 0.5f + 0.25f);
            }
    }
    eng::ObjectRef pin = truck.world().CreateObject("JointPin", &truck);
    pin->transform().localPosition = at;
    auto trigger = std::make_shared<eng::BoxCollider>();
    trigger->isTrigger = true;
    trigger->size = glm::vec3(0.5f);
    pin->AddComponent(trigger);
    pin->AddComponent(std::make_shared<JointPin>());
}
