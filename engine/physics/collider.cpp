/*
 * Ties a collider's presence in the physics state to its component life cycle: enabling adds it,
 * while disabling, destroying or destructing removes it. A set physics_ marks it as added, which
 * guards against doing either twice.
 */
#include "engine/physics/collider.h"

#include <BulletCollision/CollisionShapes/btCollisionShape.h>

#include "engine/core/world.h"
#include "engine/physics/physics_state.h"
#include "engine/physics/physics_world.h"

namespace eng {

namespace {
uint64_t gNextColliderId = 1;
}

Collider::Collider() : id_(gNextColliderId++) {}

Collider::~Collider() {
    if (physics_) physics_->state().RemoveCollider(*this);
}

void Collider::OnEnable() {
    if (physics_) return;
    if (PhysicsWorld* p = PhysicsWorld::Of(world())) p->state().AddCollider(*this);
}

void Collider::OnDisable() {
    if (physics_) physics_->state().RemoveCollider(*this);
}

void Collider::OnDestroy() {
    OnDisable();
}

void Collider::Rebuild() {
    if (!physics_) return;
    auto& s = physics_->state();
    // Only marks the record and the structure as changed; nothing is rebuilt within this call.
    if (auto it = s.colliderRecords.find(id_); it != s.colliderRecords.end()) it->second->dirty = true;
    s.structureDirty = true;
}

}  // namespace eng
