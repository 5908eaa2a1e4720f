#include "engine/physics/physics_world.h"

#include <algorithm>

#include "engine/core/world.h"
#include "engine/physics/bullet_math.h"
#include "engine/physics/collider.h"
#include "engine/physics/joints.h"
#include "engine/physics/physics_state.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/wheel_collider.h"
#include "engine/physics/wheel_sim.h"

namespace eng {

// --- PhysicsWorld --------------------------------------------------------------------

PhysicsWorld::PhysicsWorld() : state_(std::make_unique<PhysicsState>(*this)) {
    layerMasks_.fill(kAllLayers);
}

PhysicsWorld::~PhysicsWorld() = default;

PhysicsWorld* PhysicsWorld::Of(const World& world) {
    return world.service<PhysicsWorld>();
}

btDiscreteDynamicsWorld* PhysicsWorld::bullet() {
    return &state_->world;
}

glm::vec3 PhysicsWorld::gravity() const {
    return bt::V(state_->world.getGravity());
}

void PhysicsWorld::SetGravity(const glm::vec3& g) {
    state_->world.setGravity(bt::V(g));
}

void PhysicsWorld::SetSubSteps(int n) {
    ENG_ASSERT(n >= 1 && n <= 8, "SetSubSteps: 1 to 8 sub-steps");
    subSteps_ = std::clamp(n, 1, 8);
}

void PhysicsWorld::SetLayerCollision(int a, int b, bool collide) {
    ENG_ASSERT(a >= 0 && b >= 0 && a < kLayerCount && b < kLayerCount,
               "SetLayerCollision: layers are 0 to 31");
    if (a < 0 || b < 0 || a >= kLayerCount || b >= kLayerCount) return;
    const uint32_t before = layerMasks_[static_cast<size_t>(a)];
    auto set = [&](int x, int y) {
        if (collide) {
            layerMasks_[static_cast<size_t>(x)] |= 1u << y;
        } else {
            layerMasks_[static_cast<size_t>(x)] &= ~(1u << y);
        }
    };
    set(a, b);
    set(b, a);
    if (before != layerMasks_[static_cast<size_t>(a)]) state_->filterDirty = true;
}

bool PhysicsWorld::GetLayerCollision(int a, int b) const {
    if (a < 0 || b < 0 || a >= kLayerCount || b >= kLayerCount) return false;
    return (layerMasks_[static_cast<size_t>(a)] >> b) & 1u;
}

void PhysicsWorld::MarkDirty() {
    state_->structureDirty = true;
    ++state_->version;
    for (auto& [id, rec] : state_->colliderRecords)
        rec->dirty = true;
    for (auto& [id, rec] : state_->bodies)
        rec->shapeDirty = true;
}

void PhysicsWorld::Sync() {
    state_->Sync();
}

bool PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                           RaycastHit& hit, uint32_t layerMask, bool hitTriggers) {
    ENG_ASSERT_THREAD(thread_, "Raycast");
    const float len = glm::length(direction);
    if (len <= 0 || !(maxDistance > 0)) return false;
    state_->Sync();
    const glm::vec3 dir = direction / len;
    const float reach = std::min(maxDistance, PhysicsState::kMaxRayLength);
    const btVector3 from = bt::V(origin), to = bt::V(origin + dir * reach);
    PhysicsState::RayResult r;
    if (!state_->CastRay(from, to, layerMask, hitTriggers, nullptr, r)) return false;
    hit.collider = r.collider;
    hit.point = bt::V(r.point);
    hit.normal = bt::V(r.normal);
    hit.distance = r.fraction * reach;
    return true;
}

// --- RaycastHit ----------------------------------------------------------------------

Rigidbody* RaycastHit::rigidbody() const {
    return collider ? collider->attachedRigidbody() : nullptr;
}
GameObject* RaycastHit::gameObject() const {
    return collider ? &collider->gameObject() : nullptr;
}

}  // namespace eng
