// One fixed step: components -> Bullet, the sub-steps with the wheels, Bullet -> components.

#include <algorithm>
#include <cmath>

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

constexpr int kFrictionPasses = 4;

using PoseSeen = PhysicsState::PoseSeen;

bool Moved(const PoseSeen& p) {
    const Transform& t = p.object->transform();
    return p.object->parent() != p.parent || t.localPosition != p.position || t.localRotation != p.rotation ||
           t.localScale != p.scale;
}

void Seen(PoseSeen& p) {
    const Transform& t = p.object->transform();
    p.parent = p.object->parent();
    p.position = t.localPosition;
    p.rotation = t.localRotation;
    p.scale = t.localScale;
}

}  // namespace

void PhysicsState::PreStep() {
    const btVector3 g = world.getGravity();
    for (auto& [id, rec] : bodies) {
        if (!rec->body) continue;  // built by the Sync below
        Rigidbody& rb = *rec->rb;
        btRigidBody& body = *rec->body;
        if (rb.isKinematic != rec->appliedKinematic) {
            rec->shapeDirty = true;  // flags, mass and pairs change together
            structureDirty = true;
            filterDirty = true;
        } else if (!rb.isKinematic && rb.mass != rec->appliedMass) {
            const float mass = std::max(rb.mass, 1e-4f);
            btVector3 inertia(0, 0, 0);
            body.getCollisionShape()->calculateLocalInertia(mass, inertia);
            body.setMassProps(mass, inertia);
            body.updateInertiaTensor();
            rec->appliedMass = rb.mass;
        }
        const int layer = rb.gameObject().layer & 31;
        if (layer != rec->proxy.layer) {
            rec->proxy.layer = layer;
            filterDirty = true;
        }
    }
    if (listsDirty) RefreshLists();
    for (size_t i = 0; i < statics.size(); ++i)
        if (const int layer = staticPoses[i].object->layer & 31; layer != staticPoses[i].layer) {
            staticPoses[i].layer = layer;
            statics[i]->proxy.layer = layer;
            filterDirty = true;
        }
    for (ColliderRecord* rec : followers)
        if ((rec->collider->gameObject().layer & 31) != rec->proxy.layer) {
            rec->proxy.layer = rec->collider->gameObject().layer & 31;
            filterDirty = true;
        }
    Sync();

    for (auto& [id, rec] : bodies) {
        Rigidbody& rb = *rec->rb;
        btRigidBody& body = *rec->body;
        body.setGravity(rb.useGravity && !rb.isKinematic ? g : btVector3(0, 0, 0));
        const glm::vec3 lp = rb.transform().localPosition;
        const glm::quat lq = rb.transform().localRotation;
        if (rb.isKinematic) {
            rec->kinFrom = body.getWorldTransform();
            rec->kinTo = BodyFrame(rb, rec->com);
        } else if (!rec->written || lp != rec->writtenPos || lq != rec->writtenRot) {
            // Moved by code since the last step: a teleport.
            const btTransform t = BodyFrame(rb, rec->com);
            body.setWorldTransform(t);
            body.setInterpolationWorldTransform(t);
        }
        rec->stepVel = body.getLinearVelocity();
        rec->stepAngVel = body.getAngularVelocity();
    }
    if (listsDirty) RefreshLists();
    for (PoseSeen& p : staticParents) {
        p.moved = p.stale || Moved(p) || (p.up >= 0 && staticParents[static_cast<size_t>(p.up)].moved);
        p.stale = false;
        if (p.object->parent() != p.parent) listsDirty = true;  // a new chain of parents
    }
    for (size_t i = 0; i < statics.size(); ++i) {
        PoseSeen& last = staticPoses[i];
        if (!Moved(last) && (last.up < 0 || !staticParents[static_cast<size_t>(last.up)].moved)) continue;
        if (last.object->parent() != last.parent) listsDirty = true;
        ColliderRecord* rec = statics[i];
        glm::vec3 pos, scale;
        glm::quat rot;
        WorldPose(rec->collider->gameObject(), pos, rot, scale);
        if (glm::any(glm::greaterThan(glm::abs(scale - rec->lastScale), glm::abs(rec->lastScale) * 1e-5f))) {
            rec->dirty = true;  // a new size needs a new shape
            structureDirty = true;
            continue;
        }
        const glm::vec3 offset = scale * (rec->collider->center + rec->collider->ShapeOffset(scale));
        rec->object->setWorldTransform(bt::T(pos + rot * offset, rot));
        world.updateSingleAabb(rec->object.get());
        StaticPoseSeen(*rec, scale);
        Seen(last);
    }
    for (PoseSeen& p : staticParents)
        if (p.moved) Seen(p);
    if (structureDirty) Sync();
    for (auto& [id, w] : wheels)
        WheelPrepare(*w, *this);
}

void PhysicsState::PostStep() {
    for (auto& [id, rec] : bodies) {
        Rigidbody& rb = *rec->rb;
        rb.pendingForce = glm::vec3(0.0f);
        rb.pendingTorque = glm::vec3(0.0f);
        if (rb.isKinematic) continue;
        const btTransform& t = rec->body->getWorldTransform();
        const glm::quat rot = glm::normalize(bt::Q(t.getRotation()));
        const glm::vec3 pos = bt::V(t.getOrigin()) - rot * rec->com;
        rb.transform().SetPosition(pos);
        rb.transform().SetRotation(rot);
        rec->writtenPos = rb.transform().localPosition;
        rec->writtenRot = rb.transform().localRotation;
        rec->written = true;
    }
    for (auto& [id, j] : joints)
        if (j->constraint_ && !j->constraint_->isEnabled() && std::isfinite(j->breakForce)) {
            j->broken_ = true;
            DestroyJoint(*j);
        }
}

void PhysicsWorld::Step(double dt) {
    ENG_ASSERT_THREAD(thread_, "PhysicsWorld::Step");
    ENG_ASSERT(dt >= 0 && std::isfinite(dt), "PhysicsWorld::Step: a step lasts a finite, non-negative time");
    PhysicsState& s = *state_;
    const float h = static_cast<float>(dt / subSteps_);
    lastSubDt_ = h;
    s.PreStep();
    if (s.listsDirty) s.RefreshLists();
    for (int i = 0; i < subSteps_; ++i) {
        const float f = static_cast<float>(i + 1) / static_cast<float>(subSteps_);
        for (BodyRecord* rec : s.bodyList) {
            Rigidbody& rb = *rec->rb;
            btRigidBody& body = *rec->body;
            if (rb.isKinematic) {
                btTransform t;
                t.setOrigin(rec->kinFrom.getOrigin().lerp(rec->kinTo.getOrigin(), f));
                t.setRotation(rec->kinFrom.getRotation().slerp(rec->kinTo.getRotation(), f));
                body.setWorldTransform(t);
                continue;
            }
            if (rb.pendingForce != glm::vec3(0.0f)) body.applyCentralForce(bt::V(rb.pendingForce));
            if (rb.pendingTorque != glm::vec3(0.0f)) body.applyTorque(bt::V(rb.pendingTorque));
            if (rb.drag > 0) body.setLinearVelocity(body.getLinearVelocity() / (1.0f + rb.drag * h));
            if (rb.angularDrag > 0)
                body.setAngularVelocity(body.getAngularVelocity() / (1.0f + rb.angularDrag * h));
        }
        for (ColliderRecord* rec : s.followers)
            if (rec->owner->body)
                rec->object->setWorldTransform(rec->owner->body->getWorldTransform() * rec->localToBody);
        for (WheelCollider* w : s.wheelList)
            WheelSuspension(*w, s, h);
        for (int pass = 0; pass < kFrictionPasses; ++pass)
            for (WheelCollider* w : s.wheelList)
                WheelFriction(*w, h);
        for (WheelCollider* w : s.wheelList)
            WheelFinish(*w, h);
        s.world.stepSimulation(h, 0, h);
    }
    s.PostStep();
    s.CollectPairs();
    ++stepCount_;
}

}  // namespace eng
