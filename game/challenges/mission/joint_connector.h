#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace eng {
class Joint;
}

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
