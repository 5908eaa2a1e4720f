#include "game/level/truck/center_of_mass.h"

#include "engine/data/registry.h"
#include "engine/physics/rigidbody.h"

void CenterOfMass::Start() {
    Apply();
}

void CenterOfMass::FixedUpdate() {
    Apply();
}

void CenterOfMass::Apply() {
    auto* body = gameObject().GetComponent<eng::Rigidbody>();
    if (!body || !marker) return;
    // The marker's own local position tells a move; the body moving does not.
    const glm::vec3 seen = marker->transform().localPosition;
    if (hasApplied_ && seen == applied_) return;
    body->SetCenterOfMass(transform().InverseTransformPoint(marker->transform().position()));
    applied_ = seen;
    hasApplied_ = true;
}

void CenterOfMass::Register(eng::Registry& registry) {
    registry.Register<CenterOfMass>("CenterOfMass").Field("marker", &CenterOfMass::marker);
}
