#include "game/challenges/winch/move_towards_object.h"

#include <algorithm>
#include <glm/geometric.hpp>

#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/data/registry.h"
#include "engine/physics/rigidbody.h"
#include "game/challenges/winch/winch_system.h"

void MoveTowardsObject::Update() {
    // An anchor that went with its level ends the pull as a finished one would.
    const bool anchored = target && target->alive();
    const glm::vec3 from = transform().position();
    const glm::vec3 to = anchored ? target->transform().position() : from;
    const glm::vec3 gap = to - from;
    const float distance = glm::length(gap);
    if (anchored && distance > kStopDistance) {
        // The position is set, not pushed: the rope does not stretch or swing.
        const float step = std::min(distance, speed * static_cast<float>(world().time().deltaTime()));
        const glm::vec3 next = from + gap / distance * step;
        if (auto* body = gameObject().GetComponent<eng::Rigidbody>()) {
            body->SetPosition(next);
            // The rope holds the truck: without this the fall it is not
            // allowed adds up in its velocity and throws it off the top
            // the moment the rope lets go.
            body->SetVelocity(gap / distance * speed);
            body->SetAngularVelocity(glm::vec3(0.0f));
        } else {
            transform().SetPosition(next);
        }
        pulled_ = true;
        return;
    }
    // The winch stops with the truck on it: the truck is set down where the
    // rope let go, not flung on at the pull's speed.
    if (auto* body = gameObject().GetComponent<eng::Rigidbody>(); body && pulled_) {
        body->SetVelocity(glm::vec3(0.0f));
        body->SetAngularVelocity(glm::vec3(0.0f));
    }
    pulled_ = false;
    SetEnabled(false);
    if (winchSystem* winch = winchSystem::Find(world())) winch->pulldone();
}

void MoveTowardsObject::Register(eng::Registry& registry) {
    registry.Register<MoveTowardsObject>("MoveTowardsObject")
        .Field("speed", &MoveTowardsObject::speed)
        .Field("target", &MoveTowardsObject::target);
}
