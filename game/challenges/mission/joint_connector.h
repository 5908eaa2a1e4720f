#pragma once

#include <memory>

#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace eng {
class Joint;
}

// The trailers a truck was hauling when it was put back on the road, hitched
// again to `pin` of its replacement `truck`, with the crates they still carry.
void HitchTrailersTo(eng::GameObject& truck, eng::GameObject& pin);

// Holds a trailer still where it was put until the truck it is to follow has
// landed, then couples it to that truck's pin: a trailer hung on a truck
// still dropping onto the road would shake its crates off.
class TrailerCoupling : public eng::Component {
  public:
    std::weak_ptr<eng::GameObject> pin;
    int steps = 0;  // fixed steps left to wait

    void FixedUpdate() override;
};

// A trailer's coupling: the trigger at its drawbar that a truck's pin hitches.
class JointConnector : public eng::Component {
  public:
    eng::Ref<eng::Joint> kasaJoint;  // the trailer's coupling joint
    eng::ObjectRef dorse;            // the trailer
    eng::ObjectRef pointFlag;        // marker at the coupling

    // Hitches the trailer to `pin` (an object under the truck's rigid body).
    void OnConnectJoint(eng::ObjectRef pin);
};

// The truck's hitch pin: a trigger at its rear under the truck's rigid body.
class JointPin : public eng::Component {
  public:
    void OnTriggerEnter(eng::Collider& other) override;
};
