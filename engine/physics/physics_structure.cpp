// Turning components into Bullet objects: owners, compound bodies, standalone colliders, joints.

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <utility>
#include <vector>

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

// A batch of new standalone colliders at least this big goes into Bullet's
// broadphase middle first (below). Smaller ones, which is every shipped level,
// keep creation order, so their pairs and contacts come out as they always did.
constexpr size_t kBalancedBatch = 1024;

// The order in which to hand `count` new objects, made in creation order, to
// Bullet: the middle one, then the middles of each half, and so on. Bullet's
// dynamic AABB tree inserts a leaf next to its nearest neighbour without
// rebalancing, so props made one after another along a route build a chain
// as deep as the prop count and a level's first step grew with its square.
std::vector<size_t> MiddleFirst(size_t count) {
    std::vector<size_t> order;
    order.reserve(count);
    std::vector<std::pair<size_t, size_t>> ranges{{0, count}};
    for (size_t next = 0; next < ranges.size(); ++next) {
        const auto [begin, end] = ranges[next];
        if (begin >= end) continue;
        const size_t middle = begin + (end - begin) / 2;
        order.push_back(middle);
        ranges.emplace_back(begin, middle);
        ranges.emplace_back(middle + 1, end);
    }
    return order;
}

}  // namespace

// --- structure ----------------------------------------------------------------------

void PhysicsState::ResolveOwners() {
    // First what changes, then the changes in collider order, so that how many
    // new standalone objects there are is known before the first goes in.
    struct Change {
        ColliderRecord* rec;
        BodyRecord* body;
        bool standalone;
    };
    std::vector<Change> changes;
    size_t newStandalone = 0;
    for (auto& [id, c] : colliders) {
        ColliderRecord& rec = *colliderRecords[id];
        BodyRecord* body = nullptr;
        for (GameObject* o = &c->gameObject(); o && !body; o = o->parent())
            if (Rigidbody* rb = o->GetComponent<Rigidbody>(); rb && rb->record_) body = rb->record_;
        const bool standalone = !body || c->isTrigger;
        const bool wasStandalone = rec.object != nullptr;
        if (body == rec.owner && !rec.dirty && standalone == wasStandalone) continue;
        changes.push_back({&rec, body, standalone});
        newStandalone += standalone ? 1 : 0;
    }
    const bool balanced = newStandalone >= kBalancedBatch;
    std::vector<ColliderRecord*> batch;
    for (const Change& change : changes) {
        ColliderRecord& rec = *change.rec;
        if (rec.object) {
            world.removeCollisionObject(rec.object.get());
            rec.object.reset();
            rec.shape.reset();
        }
        if (rec.owner && rec.childIndex >= 0) rec.owner->shapeDirty = true;
        rec.childIndex = -1;
        rec.owner = change.body;
        rec.collider->body_ = change.body ? change.body->rb : nullptr;
        if (change.standalone) {
            if (balanced)
                batch.push_back(&rec);
            else
                BuildStandalone(rec);
        } else {
            change.body->shapeDirty = true;
        }
        rec.dirty = false;
    }
    for (size_t i : MiddleFirst(batch.size()))
        BuildStandalone(*batch[i]);
}

void PhysicsState::BuildStandalone(ColliderRecord& rec) {
    Collider& c = *rec.collider;
    glm::vec3 pos, scale;
    glm::quat rot;
    WorldPose(c.gameObject(), pos, rot, scale);
    rec.shape = c.BuildShape(scale);
    rec.object = std::make_unique<btCollisionObject>();
    rec.object->setCollisionShape(rec.shape.get());
    rec.object->setFriction(c.friction);
    rec.object->setRestitution(c.bounciness);
    const glm::vec3 offset = scale * (c.center + c.ShapeOffset(scale));
    const btTransform t = bt::T(pos + rot * offset, rot);
    rec.object->setWorldTransform(t);
    StaticPoseSeen(rec, scale);
    int flags = 0;
    if (c.isTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    if (rec.owner) {
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        rec.object->setActivationState(DISABLE_DEACTIVATION);
        rec.localToBody = rec.owner->body ? rec.owner->body->getWorldTransform().inverse() * t : t;
    } else {
        flags |= btCollisionObject::CF_STATIC_OBJECT;
        // Asleep, Bullet leaves its bounds alone each sub-step; the pre-step
        // updates them itself on the steps the collider was moved.
        rec.object->setActivationState(ISLAND_SLEEPING);
    }
    rec.object->setCollisionFlags(flags);
    rec.proxy = ObjectProxy{};
    rec.proxy.collider = &c;
    rec.proxy.body = rec.owner;
    rec.proxy.isTrigger = c.isTrigger;
    rec.proxy.layer = c.gameObject().layer & 31;
    rec.object->setUserPointer(&rec.proxy);
    world.addCollisionObject(rec.object.get(), btBroadphaseProxy::DefaultFilter,
                             btBroadphaseProxy::AllFilter);
}

void PhysicsState::RebuildBody(BodyRecord& rec) {
    Rigidbody& rb = *rec.rb;
    const bool had = rec.body != nullptr;
    btVector3 vel = bt::V(rb.earlyVelocity_), ang = bt::V(rb.earlyAngularVelocity_);
    if (had) {
        vel = rec.body->getLinearVelocity();
        ang = rec.body->getAngularVelocity();
        RemoveBodyFromWorld(rec);
    }
    glm::vec3 pos, scale;
    glm::quat rot;
    WorldPose(rb.gameObject(), pos, rot, scale);
    const btTransform bodyObject = bt::T(pos, rot);
    const btTransform toLocal = bodyObject.inverse();

    struct Child {
        Collider* c;
        btTransform t;
        std::unique_ptr<btCollisionShape> shape;
        float weight;
    };
    std::vector<Child> children;
    for (auto& [id, cr] : colliderRecords) {
        if (cr->owner != &rec || cr->collider->isTrigger) continue;
        Collider& c = *cr->collider;
        glm::vec3 cp, cs;
        glm::quat cq;
        WorldPose(c.gameObject(), cp, cq, cs);
        const glm::vec3 offset = cs * (c.center + c.ShapeOffset(cs));
        Child ch{&c, toLocal * bt::T(cp + cq * offset, cq), c.BuildShape(cs), std::max(c.Volume(cs), 1e-6f)};
        children.push_back(std::move(ch));
    }
    glm::vec3 computed(0.0f);
    float total = 0.0f;
    for (const auto& ch : children) {
        computed += ch.weight * bt::V(ch.t.getOrigin());
        total += ch.weight;
    }
    if (total > 0) computed /= total;
    rb.computedCenterOfMass_ = computed / glm::max(scale, glm::vec3(1e-6f));
    rec.com = rb.customCenterOfMass_ ? *rb.customCenterOfMass_ * scale : computed;

    rec.compound = std::make_unique<btCompoundShape>(true, static_cast<int>(children.size()));
    rec.childShapes.clear();
    rec.children.clear();
    btTransform shift;
    shift.setIdentity();
    shift.setOrigin(-bt::V(rec.com));
    float friction = 0.6f, restitution = 0.0f;
    for (auto& ch : children) {
        rec.compound->addChildShape(shift * ch.t, ch.shape.get());
        rec.children.push_back(ch.c);
        if (rec.children.size() == 1) {
            friction = ch.c->friction;
            restitution = ch.c->bounciness;
        }
        rec.childShapes.push_back(std::move(ch.shape));
    }
    btCollisionShape* shape = rec.compound.get();
    if (children.empty()) {
        rec.childShapes.push_back(std::make_unique<btEmptyShape>());
        shape = rec.childShapes.back().get();
    }
    for (auto& [id, cr] : colliderRecords)
        if (cr->owner == &rec && !cr->collider->isTrigger) {
            cr->childIndex = -1;
            for (size_t i = 0; i < rec.children.size(); ++i)
                if (rec.children[i] == cr->collider) cr->childIndex = static_cast<int>(i);
        }

    const float mass = std::max(rb.mass, 1e-4f);
    btVector3 inertia(0, 0, 0);
    if (children.empty()) {
        const float i = 0.4f * mass * 0.25f;
        inertia = btVector3(i, i, i);
    } else {
        rec.compound->calculateLocalInertia(mass, inertia);
    }
    const btTransform frame = bt::T(pos + rot * rec.com, rot);
    if (!had) {
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
        rec.body = std::make_unique<btRigidBody>(info);
    } else {
        rec.body->setCollisionShape(shape);
        rec.body->setMassProps(mass, inertia);
    }
    rec.body->setWorldTransform(frame);
    rec.body->setInterpolationWorldTransform(frame);
    rec.body->setFriction(friction);
    rec.body->setRestitution(restitution);
    rec.body->setDamping(0, 0);  // drag is applied by us, like the game expects
    rec.body->setUserPointer(&rec.proxy);
    rec.body->setActivationState(DISABLE_DEACTIVATION);
    rec.proxy.layer = rb.gameObject().layer & 31;
    rec.appliedMass = mass;
    rec.appliedKinematic = rb.isKinematic;
    rec.body->setFlags(rec.body->getFlags() | BT_DISABLE_WORLD_GRAVITY);  // useGravity decides
    int flags = rec.body->getCollisionFlags();
    if (rb.isKinematic) {
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        rec.body->setMassProps(0, btVector3(0, 0, 0));
    } else {
        flags &= ~btCollisionObject::CF_KINEMATIC_OBJECT;
    }
    rec.body->setCollisionFlags(flags);
    rec.body->updateInertiaTensor();
    world.addRigidBody(rec.body.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    rec.body->setGravity(rb.useGravity && !rb.isKinematic ? world.getGravity() : btVector3(0, 0, 0));
    if (!rb.isKinematic) {
        rec.body->setLinearVelocity(vel);
        rec.body->setAngularVelocity(ang);
    }
    rec.inWorld = true;
    rec.shapeDirty = false;
    rec.written = false;
    // Triggers carried by this body follow its new frame.
    for (auto& [id, cr] : colliderRecords)
        if (cr->owner == &rec && cr->object) {
            cr->object->setCollisionFlags(cr->object->getCollisionFlags());
            glm::vec3 cp, cs;
            glm::quat cq;
            WorldPose(cr->collider->gameObject(), cp, cq, cs);
            const glm::vec3 offset = cs * (cr->collider->center + cr->collider->ShapeOffset(cs));
            cr->localToBody = frame.inverse() * bt::T(cp + cq * offset, cq);
        }
}

void PhysicsState::RebuildJoint(Joint& j) {
    if (j.constraint_ || j.broken_) return;
    Rigidbody* own = j.gameObject().GetComponent<Rigidbody>();
    if (!own || !own->record_ || !own->record_->body || !own->record_->inWorld) return;
    btRigidBody* other = nullptr;
    if (j.connectedBody) {
        if (!j.connectedBody->alive()) return;
        BodyRecord* rec = j.connectedBody->record_;
        if (!rec || !rec->body || !rec->inWorld) return;
        other = rec->body.get();
    }
    j.constraint_ = j.Build(*own->record_->body, other);
    if (!j.constraint_) return;
    if (std::isfinite(j.breakForce))
        j.constraint_->setBreakingImpulseThreshold(j.breakForce * static_cast<float>(owner.lastSubDt_));
    j.builtFor_ = own;
    world.addConstraint(j.constraint_, !j.enableCollision);
    own->record_->body->activate(true);
    if (other) other->activate(true);
}

void PhysicsState::Sync() {
    if (filterDirty) {
        // Cached pairs were filtered with the old matrix: start the broadphase afresh.
        for (auto& [id, rec] : bodies)
            if (rec->inWorld) {
                world.removeRigidBody(rec->body.get());
                world.addRigidBody(rec->body.get(), btBroadphaseProxy::DefaultFilter,
                                   btBroadphaseProxy::AllFilter);
                rec->body->setGravity(rec->rb->useGravity && !rec->rb->isKinematic ? world.getGravity()
                                                                                   : btVector3(0, 0, 0));
            }
        for (auto& [id, rec] : colliderRecords)
            if (rec->object) {
                world.removeCollisionObject(rec->object.get());
                world.addCollisionObject(rec->object.get(), btBroadphaseProxy::DefaultFilter,
                                         btBroadphaseProxy::AllFilter);
            }
        filterDirty = false;
    }
    if (!structureDirty) return;
    structureDirty = false;
    listsDirty = true;
    ++version;
    ResolveOwners();
    for (auto& [id, rec] : bodies)
        if (rec->shapeDirty || !rec->body) RebuildBody(*rec);
    for (auto& [id, j] : joints)
        RebuildJoint(*j);
    structureDirty = false;  // joints torn down for a rebuild above are built again already
}

void PhysicsState::RefreshLists() {
    wheelList.clear();
    for (auto& [id, w] : wheels)
        wheelList.push_back(w);
    bodyList.clear();
    for (auto& [id, rec] : bodies)
        bodyList.push_back(rec.get());
    followers.clear();
    statics.clear();
    for (auto& [id, rec] : colliderRecords)
        if (rec->object) (rec->owner ? followers : statics).push_back(rec.get());
    RefreshStaticPoses();
    listsDirty = false;
}

void PhysicsState::RefreshStaticPoses() {
    staticPoses.clear();
    staticParents.clear();
    std::unordered_map<const GameObject*, int> parentEntry;
    for (const ColliderRecord* rec : statics) {
        const auto& chain = rec->chain;  // the collider's object first, the root last
        int up = -1;
        for (size_t k = chain.size(); k-- > 1;) {
            const auto& link = chain[k];
            const auto [it, fresh] =
                parentEntry.try_emplace(link.object, static_cast<int>(staticParents.size()));
            if (fresh) {
                PoseSeen p;
                p.object = link.object;
                p.parent = k + 1 < chain.size() ? chain[k + 1].object : nullptr;
                p.position = link.position;
                p.rotation = link.rotation;
                p.scale = link.scale;
                p.up = up;
                staticParents.push_back(p);
            } else {
                PoseSeen& p = staticParents[static_cast<size_t>(it->second)];
                if (p.position != link.position || p.rotation != link.rotation || p.scale != link.scale)
                    p.stale = true;
            }
            up = it->second;
        }
        PoseSeen own;
        if (!chain.empty()) {
            own.object = chain[0].object;
            own.parent = chain.size() > 1 ? chain[1].object : nullptr;
            own.position = chain[0].position;
            own.rotation = chain[0].rotation;
            own.scale = chain[0].scale;
        }
        own.up = up;
        own.layer = rec->proxy.layer;
        staticPoses.push_back(own);
    }
}

}  // namespace eng
