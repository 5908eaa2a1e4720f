#include "game/menu/showroom_stand.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/data/registry.h"
#include "engine/physics/rigidbody.h"

void ShowroomStand::OnEnable() {
    transform().localPosition = position;
    transform().SetLocalEulerAngles(glm::vec3(0.0f, yaw, 0.0f));
    if (auto* body = gameObject().GetComponent<eng::Rigidbody>()) {
        body->SetVelocity(glm::vec3(0.0f));
        body->SetAngularVelocity(glm::vec3(0.0f));
    }
}

void ShowroomStand::Register(eng::Registry& registry) {
    registry.Register<ShowroomStand>("ShowroomStand")
        .Field("position", &ShowroomStand::position)
        .Field("yaw", &ShowroomStand::yaw);
}
