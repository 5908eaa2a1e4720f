// Contacts and trigger overlaps: collected after a step, delivered to components after it returned.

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

// Bullet keeps manifold points a little apart; closer than this counts as touching.
constexpr float kTouchDistance = 0.01f;

glm::vec3 PointVelocity(const BodyRecord* rec, const btVector3& p) {
    if (!rec || !rec->body) return glm::vec3(0.0f);
    const btVector3 r = p - rec->body->getCenterOfMassPosition();
    return bt::V(rec->stepVel + rec->stepAngVel.cross(r));
}

}  // namespace

void PhysicsState::CollectPairs() {
    std::map<std::pair<uint64_t, uint64_t>, PairContact> now;
    const int n = dispatcher.getNumManifolds();
    for (int m = 0; m < n; ++m) {
        const btPersistentManifold* mf = dispatcher.getManifoldByIndexInternal(m);
        const btCollisionObject* o0 = mf->getBody0();
        const btCollisionObject* o1 = mf->getBody1();
        const auto* x0 = static_cast<const ObjectProxy*>(o0->getUserPointer());
        const auto* x1 = static_cast<const ObjectProxy*>(o1->getUserPointer());
        if (!x0 || !x1) continue;
        const bool trigger = x0->isTrigger || x1->isTrigger;
        for (int k = 0; k < mf->getNumContacts(); ++k) {
            const btManifoldPoint& pt = mf->getContactPoint(k);
            if (pt.getDistance() > (trigger ? 0.0f : kTouchDistance)) continue;
            Collider* c0 = ColliderOf(o0, pt.m_index0);
            Collider* c1 = ColliderOf(o1, pt.m_index1);
            if (!c0 || !c1 || c0 == c1) continue;
            const bool swap = c0->id() > c1->id();
            Collider* a = swap ? c1 : c0;
            Collider* b = swap ? c0 : c1;
            auto [it, fresh] = now.try_emplace({a->id(), b->id()});
            PairContact& pc = it->second;
            if (fresh) {
                pc.a = std::static_pointer_cast<Collider>(a->shared_from_this());
                pc.b = std::static_pointer_cast<Collider>(b->shared_from_this());
                pc.trigger = a->isTrigger || b->isTrigger;
                const btVector3& p = swap ? pt.getPositionWorldOnB() : pt.getPositionWorldOnA();
                const BodyRecord* ba = swap ? x1->body : x0->body;
                const BodyRecord* bb = swap ? x0->body : x1->body;
                pc.relVelocityBA = PointVelocity(bb, p) - PointVelocity(ba, p);
            }
            if (pc.trigger) continue;
            ContactPoint cp;
            cp.point = bt::V(swap ? pt.getPositionWorldOnB() : pt.getPositionWorldOnA());
            cp.normal = bt::V(swap ? -pt.m_normalWorldOnB : pt.m_normalWorldOnB);
            cp.thisCollider = a;
            cp.otherCollider = b;
            cp.separation = pt.getDistance();
            pc.points.push_back(cp);
            pc.impulseOnA += cp.normal * pt.getAppliedImpulse();
        }
    }
    for (auto it = pairs.begin(); it != pairs.end(); ++it)
        if (!now.count(it->first)) {
            PendingEvent e{PairEvent::Exit, std::move(it->second)};
            e.pair.points.clear();
            pending.push_back(std::move(e));
        }
    for (auto& [key, pc] : now) {
        // Only the event needs the points: a kept pair reports none when it exits.
        std::vector<ContactPoint> points = std::move(pc.points);
        pc.points.clear();
        pending.push_back({pairs.count(key) ? PairEvent::Stay : PairEvent::Enter, pc});
        pending.back().pair.points = std::move(points);
    }
    pairs = std::move(now);
}

namespace {

template <class Call>
void DeliverTo(GameObject& target, const Call& call) {
    if (!target.alive() || !target.activeInHierarchy()) return;
    const auto list = target.components();  // a callback may add components
    for (const auto& c : list)
        if (c->alive() && c->enabled()) call(*c);
}

// The objects that hear about a collider: its own and its rigid body's.
template <class Call>
void DeliverToSide(Collider& self, const Call& call) {
    GameObject& own = self.gameObject();
    DeliverTo(own, call);
    if (Rigidbody* rb = self.attachedRigidbody(); rb && &rb->gameObject() != &own)
        DeliverTo(rb->gameObject(), call);
}

// Indexed by PairEvent.
static_assert(static_cast<int>(PairEvent::Enter) == 0 && static_cast<int>(PairEvent::Exit) == 2);
constexpr void (Component::*kTriggerCalls[])(Collider&) = {
    &Component::OnTriggerEnter, &Component::OnTriggerStay, &Component::OnTriggerExit};
constexpr void (Component::*kCollisionCalls[])(const Collision&) = {
    &Component::OnCollisionEnter, &Component::OnCollisionStay, &Component::OnCollisionExit};

Collision MakeCollision(const PairContact& pc, bool fromA) {
    Collision c;
    Collider& other = fromA ? *pc.b : *pc.a;
    c.collider = &other;
    c.rigidbody = other.attachedRigidbody();
    c.gameObject = &other.gameObject();
    c.relativeVelocity = fromA ? pc.relVelocityBA : -pc.relVelocityBA;
    c.impulse = fromA ? pc.impulseOnA : -pc.impulseOnA;
    c.contacts = pc.points;
    if (!fromA)
        for (auto& p : c.contacts) {
            std::swap(p.thisCollider, p.otherCollider);
            p.normal = -p.normal;
        }
    return c;
}

}  // namespace

void PhysicsWorld::DeliverCallbacks() {
    ENG_ASSERT_THREAD(thread_, "PhysicsWorld::DeliverCallbacks");
    std::vector<PendingEvent> events = std::move(state_->pending);
    state_->pending.clear();
    for (const PendingEvent& e : events) {
        const PairContact& pc = e.pair;
        const auto kind = static_cast<size_t>(e.kind);
        for (int side = 0; side < 2; ++side) {
            Collider& self = side == 0 ? *pc.a : *pc.b;
            Collider& other = side == 0 ? *pc.b : *pc.a;
            if (!self.alive()) continue;  // a destroyed collider hears nothing more
            if (pc.trigger) {
                DeliverToSide(self, [&](Component& c) { (c.*kTriggerCalls[kind])(other); });
            } else {
                const Collision col = MakeCollision(pc, side == 0);
                DeliverToSide(self, [&](Component& c) { (c.*kCollisionCalls[kind])(col); });
            }
        }
    }
}

}  // namespace eng
