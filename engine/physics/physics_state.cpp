// Bookkeeping of the physics layer: who is registered, the broadphase filter, ray casts.

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/check.h"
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

namespace {

// A second registration of a live component would orphan its first record (a
// Bullet object left in the world with no owner) or step it twice.
std::string SecondSpawn(const Component& c, const char* what) {
    return std::string("physics: the ") + what + " of " + c.gameObject().Path() +
           " is already registered; a second registration refused (enabling registers it: never add it again "
           "while it lives)";
}

struct RayCallback : btCollisionWorld::ClosestRayResultCallback {
    RayCallback(const PhysicsState& s, const btVector3& from, const btVector3& to, uint32_t m, bool t,
                const BodyRecord* ignore)
        : ClosestRayResultCallback(from, to), state(s), mask(m), triggers(t), ignoreBody(ignore) {
        // The default cast against boxes and other convex shapes is off by millimetres
        // from one step to the next, which a stiff spring turns into jitter.
        m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    }

    bool needsCollision(btBroadphaseProxy* p) const override {
        const auto* o = static_cast<const btCollisionObject*>(p->m_clientObject);
        const auto* proxy = static_cast<const ObjectProxy*>(o->getUserPointer());
        if (!proxy) return false;
        if (ignoreBody && proxy->body == ignoreBody) return false;
        if (!triggers && proxy->isTrigger) return false;
        return true;
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
        const int index = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : 0;
        Collider* c = state.ColliderOf(r.m_collisionObject, index);
        if (!c) return m_closestHitFraction;
        if (!((mask >> (c->gameObject().layer & 31)) & 1u)) return m_closestHitFraction;
        if (!triggers && c->isTrigger) return m_closestHitFraction;
        hitCollider = c;
        return ClosestRayResultCallback::addSingleResult(r, normalInWorld);
    }

    const PhysicsState& state;
    uint32_t mask;
    bool triggers;
    const BodyRecord* ignoreBody;
    Collider* hitCollider = nullptr;
};

bool IsDynamic(const ObjectProxy* p) {
    return p->isBodyCompound && p->body && p->body->body && !p->body->body->isStaticOrKinematicObject();
}

}  // namespace

// --- helpers ------------------------------------------------------------------------

void WorldPose(const GameObject& o, glm::vec3& pos, glm::quat& rot, glm::vec3& scale) {
    const glm::mat4 m = o.transform().WorldMatrix();
    pos = glm::vec3(m[3]);
    scale =
        glm::vec3(glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1])), glm::length(glm::vec3(m[2])));
    const glm::mat3 r{glm::vec3(m[0]) / std::max(scale.x, 1e-9f), glm::vec3(m[1]) / std::max(scale.y, 1e-9f),
                      glm::vec3(m[2]) / std::max(scale.z, 1e-9f)};
    rot = glm::normalize(glm::quat_cast(r));
}

btTransform BodyFrame(const Rigidbody& rb, const glm::vec3& com) {
    glm::vec3 pos, scale;
    glm::quat rot;
    WorldPose(rb.gameObject(), pos, rot, scale);
    return bt::T(pos + rot * com, rot);
}

void StaticPoseSeen(ColliderRecord& rec, const glm::vec3& scale) {
    rec.chain.clear();
    for (const GameObject* o = &rec.collider->gameObject(); o; o = o->parent()) {
        const Transform& t = o->transform();
        rec.chain.push_back({o, t.localPosition, t.localRotation, t.localScale});
    }
    rec.lastScale = scale;
}

// --- StaticBroadphase ----------------------------------------------------------------

namespace {

// Hands Bullet's pair cache each leaf of the moving tree that a new static overlaps.
struct PairWithNew : btDbvt::ICollide {
    btDbvtBroadphase* broadphase;
    btDbvtProxy* proxy;
    PairWithNew(btDbvtBroadphase* b, btDbvtProxy* p) : broadphase(b), proxy(p) {}
    void Process(const btDbvtNode* leaf) override {
        auto* pa = static_cast<btDbvtProxy*>(leaf->data);
        btDbvtProxy* pb = proxy;
        if (pa == pb) return;
        if (pa > pb) std::swap(pa, pb);
        broadphase->m_paircache->addOverlappingPair(pa, pb);
        ++broadphase->m_newpairs;
    }
};

}  // namespace

btBroadphaseProxy* StaticBroadphase::createProxy(const btVector3& aabbMin, const btVector3& aabbMax,
                                                 int shapeType, void* userPtr, int collisionFilterGroup,
                                                 int collisionFilterMask, btDispatcher* dispatcher) {
    const auto* object = static_cast<const btCollisionObject*>(userPtr);
    if (!object || !(object->getCollisionFlags() & btCollisionObject::CF_STATIC_OBJECT))
        return btDbvtBroadphase::createProxy(aabbMin, aabbMax, shapeType, userPtr, collisionFilterGroup,
                                             collisionFilterMask, dispatcher);
    auto* proxy = new (btAlignedAlloc(sizeof(btDbvtProxy), 16))
        btDbvtProxy(aabbMin, aabbMax, userPtr, collisionFilterGroup, collisionFilterMask);
    const btDbvtVolume volume = btDbvtVolume::FromMM(aabbMin, aabbMax);
    proxy->m_uniqueId = ++m_gid;
    // The leaf and the node above it are made as btDbvt makes its own, so it frees them alike.
    btDbvt& fixed = m_sets[FIXED_SET];
    auto* leaf = new (btAlignedAlloc(sizeof(btDbvtNode), 16)) btDbvtNode();
    leaf->volume = volume;
    leaf->parent = nullptr;
    leaf->childs[1] = nullptr;
    leaf->data = proxy;
    if (!fixed.m_root) {
        fixed.m_root = leaf;
    } else {
        auto* node = new (btAlignedAlloc(sizeof(btDbvtNode), 16)) btDbvtNode();
        node->parent = nullptr;
        Merge(fixed.m_root->volume, volume, node->volume);
        node->childs[0] = fixed.m_root;
        node->childs[1] = leaf;
        fixed.m_root->parent = node;
        leaf->parent = node;
        fixed.m_root = node;
    }
    ++fixed.m_leaves;
    ++joined_;
    proxy->leaf = leaf;
    // In the fixed stage: Bullet moves it back to the moving tree when it is moved.
    proxy->stage = STAGECOUNT;
    proxy->links[0] = nullptr;
    proxy->links[1] = m_stageRoots[STAGECOUNT];
    if (m_stageRoots[STAGECOUNT]) m_stageRoots[STAGECOUNT]->links[0] = proxy;
    m_stageRoots[STAGECOUNT] = proxy;
    if (!m_deferedcollide) {
        PairWithNew collide(this, proxy);
        m_sets[DYNAMIC_SET].collideTV(m_sets[DYNAMIC_SET].m_root, volume, collide);
    }
    return proxy;
}

void StaticBroadphase::Settle() {
    if (joined_ == 0) return;
    joined_ = 0;
    // Small groups at the bottom: Bullet's bottom-up pass is cubic in their size.
    m_sets[FIXED_SET].optimizeTopDown(8);
}

void StaticBroadphase::calculateOverlappingPairs(btDispatcher* dispatcher) {
    Settle();
    btDbvtBroadphase::calculateOverlappingPairs(dispatcher);
}

void StaticBroadphase::rayTest(const btVector3& rayFrom, const btVector3& rayTo,
                               btBroadphaseRayCallback& rayCallback, const btVector3& aabbMin,
                               const btVector3& aabbMax) {
    Settle();
    btDbvtBroadphase::rayTest(rayFrom, rayTo, rayCallback, aabbMin, aabbMax);
}

void StaticBroadphase::aabbTest(const btVector3& aabbMin, const btVector3& aabbMax,
                                btBroadphaseAabbCallback& callback) {
    Settle();
    btDbvtBroadphase::aabbTest(aabbMin, aabbMax, callback);
}

// --- PhysicsState --------------------------------------------------------------------

bool PhysicsState::Filter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
    const auto* o0 = static_cast<const btCollisionObject*>(p0->m_clientObject);
    const auto* o1 = static_cast<const btCollisionObject*>(p1->m_clientObject);
    const auto* x0 = static_cast<const ObjectProxy*>(o0->getUserPointer());
    const auto* x1 = static_cast<const ObjectProxy*>(o1->getUserPointer());
    if (!x0 || !x1) return (p0->m_collisionFilterGroup & p1->m_collisionFilterMask) != 0;
    if (!state->owner.GetLayerCollision(x0->layer, x1->layer)) return false;
    if (x0->body && x0->body == x1->body) return false;
    if (!IsDynamic(x0) && !IsDynamic(x1)) {
        // Nothing moves by itself: only a trigger carried by a body needs to see static ground.
        return (x0->isTrigger || x1->isTrigger) && (x0->body || x1->body);
    }
    return true;
}

PhysicsState::PhysicsState(PhysicsWorld& o) : owner(o) {
    filter.state = this;
    world.getPairCache()->setOverlapFilterCallback(&filter);
    world.setGravity(btVector3(0, -9.81f, 0));
    world.getSolverInfo().m_numIterations = 10;
    // Static objects we move update their bounds themselves; the rest stay put.
    world.setForceUpdateAllAabbs(false);
    // Same inputs, same results: no solver randomisation.
    world.getSolverInfo().m_solverMode &= ~SOLVER_RANDMIZE_ORDER;
}

PhysicsState::~PhysicsState() {
    for (auto& [id, j] : joints) {
        DestroyJoint(*j);
        j->physics_ = nullptr;
    }
    for (auto& [id, rec] : bodies) {
        RemoveBodyFromWorld(*rec);
        rec->rb->record_ = nullptr;
        rec->rb->physics_ = nullptr;
    }
    for (auto& [id, rec] : colliderRecords) {
        if (rec->object) world.removeCollisionObject(rec->object.get());
        rec->collider->body_ = nullptr;
        rec->collider->physics_ = nullptr;
    }
    for (auto& [id, w] : wheels)
        w->physics_ = nullptr;
}

Collider* PhysicsState::ColliderOf(const btCollisionObject* o, int index) const {
    const auto* proxy = static_cast<const ObjectProxy*>(o->getUserPointer());
    if (!proxy) return nullptr;
    if (!proxy->isBodyCompound) return proxy->collider;
    const auto& children = proxy->body->children;
    if (children.empty()) return nullptr;
    if (index < 0 || index >= static_cast<int>(children.size())) index = 0;
    return children[static_cast<size_t>(index)];
}

bool PhysicsState::CastRay(const btVector3& from, const btVector3& to, uint32_t mask, bool triggers,
                           const BodyRecord* ignore, RayResult& out) {
    const btVector3 d = to - from;
    const float length2 = d.length2();
    // Written so that a NaN anywhere fails the test too.
    if (!(length2 <= kMaxRayLength * kMaxRayLength * 1.0001f) ||
        !std::isfinite(from.x() + from.y() + from.z()))
        return false;
    RayCallback cb(*this, from, to, mask, triggers, ignore);
    world.rayTest(from, to, cb);
    if (!cb.hasHit() || !cb.hitCollider) return false;
    out.collider = cb.hitCollider;
    out.object = cb.m_collisionObject;
    out.point = cb.m_hitPointWorld;
    out.normal = cb.m_hitNormalWorld.normalized();
    out.fraction = cb.m_closestHitFraction;
    return true;
}

uint32_t PhysicsState::MaskOfLayer(int layer) const {
    return owner.layerMasks_[static_cast<size_t>(layer & 31)];
}

void PhysicsState::AddCollider(Collider& c) {
    ENG_REFUSE_IF(colliders.count(c.id_), SecondSpawn(c, "collider"));
    listsDirty = true;
    ++version;
    colliders[c.id_] = &c;
    auto rec = std::make_unique<ColliderRecord>();
    rec->collider = &c;
    colliderRecords[c.id_] = std::move(rec);
    c.physics_ = &owner;
    structureDirty = true;
}

void PhysicsState::RemoveCollider(Collider& c) {
    listsDirty = true;
    ++version;
    auto it = colliderRecords.find(c.id_);
    if (it != colliderRecords.end()) {
        ColliderRecord& rec = *it->second;
        if (rec.object) world.removeCollisionObject(rec.object.get());
        if (rec.owner && rec.childIndex >= 0) rec.owner->shapeDirty = true;
        colliderRecords.erase(it);
    }
    colliders.erase(c.id_);
    // A wheel standing on it must not keep a dangling collider.
    for (auto& [id, w] : wheels)
        if (w->impl().hitCollider == &c) {
            w->impl().hitCollider = nullptr;
            w->impl().hit = false;
        }
    c.body_ = nullptr;
    c.physics_ = nullptr;
    DropPairsOf(c.id_);
    structureDirty = true;
}

void PhysicsState::DropPairsOf(uint64_t colliderId) {
    for (size_t i = 0; i < pairCount;) {
        PairContact& pc = pairs[i];
        if (pc.key.first != colliderId && pc.key.second != colliderId) {
            ++i;
            continue;
        }
        PendingEvent& e = NewEvent(PairEvent::Exit);
        e.pair.key = pc.key;
        e.pair.a = std::move(pc.a);
        e.pair.b = std::move(pc.b);
        e.pair.trigger = pc.trigger;
        e.pair.relVelocityBA = pc.relVelocityBA;
        e.pair.impulseOnA = pc.impulseOnA;
        e.pair.points.clear();
        // The slot goes to the free end, the rest keep their order.
        std::rotate(pairs.begin() + static_cast<std::ptrdiff_t>(i),
                    pairs.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                    pairs.begin() + static_cast<std::ptrdiff_t>(pairCount));
        --pairCount;
    }
}

void PhysicsState::AddBody(Rigidbody& rb) {
    ENG_REFUSE_IF(rb.record_, SecondSpawn(rb, "rigid body"));
    listsDirty = true;
    ++version;
    static uint64_t nextId = 1;
    auto rec = std::make_unique<BodyRecord>();
    rec->rb = &rb;
    rec->id = nextId++;
    rec->proxy.body = rec.get();
    rec->proxy.isBodyCompound = true;
    rb.record_ = rec.get();
    rb.physics_ = &owner;
    rigidbodies[rec->id] = &rb;
    bodies[rec->id] = std::move(rec);
    structureDirty = true;
}

void PhysicsState::RemoveBodyFromWorld(BodyRecord& rec) {
    if (!rec.body) return;
    for (auto& [id, j] : joints)
        if (j->constraint_ && (&j->constraint_->getRigidBodyA() == rec.body.get() ||
                               &j->constraint_->getRigidBodyB() == rec.body.get()))
            DestroyJoint(*j);
    if (rec.inWorld) world.removeRigidBody(rec.body.get());
    rec.inWorld = false;
}

void PhysicsState::RemoveBody(Rigidbody& rb) {
    listsDirty = true;
    ++version;
    BodyRecord* rec = rb.record_;
    if (!rec) return;
    RemoveBodyFromWorld(*rec);
    if (rec->body) {
        // Keep what the game set on the body if it comes back.
        rb.earlyVelocity_ = bt::V(rec->body->getLinearVelocity());
        rb.earlyAngularVelocity_ = bt::V(rec->body->getAngularVelocity());
    }
    for (auto& [id, cr] : colliderRecords)
        if (cr->owner == rec) {
            cr->owner = nullptr;
            cr->dirty = true;
            cr->collider->body_ = nullptr;
        }
    for (auto& [id, w] : wheels)
        if (w->impl().body == rec) w->impl().body = nullptr;
    const uint64_t id = rec->id;
    rb.record_ = nullptr;
    rb.physics_ = nullptr;
    rigidbodies.erase(id);
    bodies.erase(id);
    structureDirty = true;
}

void PhysicsState::AddJoint(Joint& j) {
    ENG_REFUSE_IF(joints.count(j.jointId_), SecondSpawn(j, "joint"));
    joints[j.jointId_] = &j;
    j.physics_ = &owner;
    structureDirty = true;
}

void PhysicsState::RemoveJoint(Joint& j) {
    DestroyJoint(j);
    joints.erase(j.jointId_);
    j.physics_ = nullptr;
}

void PhysicsState::DestroyJoint(Joint& j) {
    if (!j.constraint_) return;
    world.removeConstraint(j.constraint_);
    delete j.constraint_;
    j.constraint_ = nullptr;
    j.builtFor_ = nullptr;
    structureDirty = true;
}

void PhysicsState::AddWheel(WheelCollider& w) {
    ENG_REFUSE_IF(wheels.count(w.id_), SecondSpawn(w, "wheel"));
    listsDirty = true;
    ++version;
    wheels[w.id_] = &w;
    w.physics_ = &owner;
}

void PhysicsState::RemoveWheel(WheelCollider& w) {
    listsDirty = true;
    ++version;
    wheels.erase(w.id_);
    w.impl().body = nullptr;
    w.physics_ = nullptr;
}

}  // namespace eng
