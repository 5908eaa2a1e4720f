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

// The slot of `key` among the first `count` of `list`, kept in key order: the
// first free slot moved into place when the key is new.
PairContact& SlotOf(std::vector<PairContact>& list, size_t& count, const std::pair<uint64_t, uint64_t>& key,
                    bool& fresh) {
    const auto used = list.begin() + static_cast<std::ptrdiff_t>(count);
    const auto it = std::lower_bound(
        list.begin(), used, key,
        [](const PairContact& p, const std::pair<uint64_t, uint64_t>& k) { return p.key < k; });
    fresh = it == used || it->key != key;
    if (!fresh) return *it;
    const auto at = it - list.begin();
    if (count == list.size()) list.emplace_back();
    std::rotate(list.begin() + at, list.begin() + static_cast<std::ptrdiff_t>(count),
                list.begin() + static_cast<std::ptrdiff_t>(count) + 1);
    ++count;
    PairContact& pc = list[static_cast<size_t>(at)];
    pc.key = key;
    pc.trigger = false;
    pc.points.clear();
    pc.relVelocityBA = glm::vec3(0.0f);
    pc.impulseOnA = glm::vec3(0.0f);
    return pc;
}

void CopyPair(PairContact& to, const PairContact& from, bool points) {
    to.key = from.key;
    to.a = from.a;
    to.b = from.b;
    to.trigger = from.trigger;
    to.relVelocityBA = from.relVelocityBA;
    to.impulseOnA = from.impulseOnA;
    if (points)
        to.points.assign(from.points.begin(), from.points.end());
    else
        to.points.clear();
}

}  // namespace

PendingEvent& PhysicsState::NewEvent(PairEvent kind) {
    if (pendingCount == pending.size()) pending.emplace_back();
    PendingEvent& e = pending[pendingCount++];
    e.kind = kind;
    return e;
}

void PhysicsState::CollectPairs() {
    seenCount = 0;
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
            bool fresh = false;
            PairContact& pc = SlotOf(seen, seenCount, {a->id(), b->id()}, fresh);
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
    // Both lists are in key order: the pairs gone first, then the pairs seen.
    // Only the event needs the points: a kept pair reports none when it exits.
    size_t j = 0;
    for (size_t i = 0; i < pairCount; ++i) {
        while (j < seenCount && seen[j].key < pairs[i].key)
            ++j;
        if (j < seenCount && seen[j].key == pairs[i].key) continue;
        CopyPair(NewEvent(PairEvent::Exit).pair, pairs[i], false);
    }
    j = 0;
    for (size_t i = 0; i < seenCount; ++i) {
        while (j < pairCount && pairs[j].key < seen[i].key)
            ++j;
        const bool kept = j < pairCount && pairs[j].key == seen[i].key;
        CopyPair(NewEvent(kept ? PairEvent::Stay : PairEvent::Enter).pair, seen[i], true);
    }
    std::swap(pairs, seen);
    std::swap(pairCount, seenCount);
    for (size_t i = 0; i < seenCount; ++i) {
        seen[i].a.reset();
        seen[i].b.reset();
    }
    seenCount = 0;
}

namespace {

// `list` holds a copy of the components while they hear it: a callback may add components.
template <class Call>
void DeliverTo(GameObject& target, std::vector<std::shared_ptr<Component>>& list, const Call& call) {
    if (!target.alive() || !target.activeInHierarchy()) return;
    list = target.components();
    for (const auto& c : list)
        if (c->alive() && c->enabled()) call(*c);
    list.clear();
}

// The objects that hear about a collider: its own and its rigid body's.
template <class Call>
void DeliverToSide(Collider& self, std::vector<std::shared_ptr<Component>>& list, const Call& call) {
    GameObject& own = self.gameObject();
    DeliverTo(own, list, call);
    if (Rigidbody* rb = self.attachedRigidbody(); rb && &rb->gameObject() != &own)
        DeliverTo(rb->gameObject(), list, call);
}

// Indexed by PairEvent.
static_assert(static_cast<int>(PairEvent::Enter) == 0 && static_cast<int>(PairEvent::Exit) == 2);
constexpr void (Component::*kTriggerCalls[])(Collider&) = {
    &Component::OnTriggerEnter, &Component::OnTriggerStay, &Component::OnTriggerExit};
constexpr void (Component::*kCollisionCalls[])(const Collision&) = {
    &Component::OnCollisionEnter, &Component::OnCollisionStay, &Component::OnCollisionExit};

void FillCollision(Collision& c, const PairContact& pc, bool fromA) {
    Collider& other = fromA ? *pc.b : *pc.a;
    c.collider = &other;
    c.rigidbody = other.attachedRigidbody();
    c.gameObject = &other.gameObject();
    c.relativeVelocity = fromA ? pc.relVelocityBA : -pc.relVelocityBA;
    c.impulse = fromA ? pc.impulseOnA : -pc.impulseOnA;
    c.contacts.assign(pc.points.begin(), pc.points.end());
    if (!fromA)
        for (auto& p : c.contacts) {
            std::swap(p.thisCollider, p.otherCollider);
            p.normal = -p.normal;
        }
}

}  // namespace

void PhysicsWorld::DeliverCallbacks() {
    ENG_ASSERT_THREAD(thread_, "PhysicsWorld::DeliverCallbacks");
    PhysicsState& s = *state_;
    // Events a callback causes (a collider destroyed) go to the other list, for the next delivery.
    std::swap(s.pending, s.delivering);
    const size_t count = s.pendingCount;
    s.pendingCount = 0;
    for (size_t i = 0; i < count; ++i) {
        const PairContact& pc = s.delivering[i].pair;
        const auto kind = static_cast<size_t>(s.delivering[i].kind);
        for (int side = 0; side < 2; ++side) {
            Collider& self = side == 0 ? *pc.a : *pc.b;
            Collider& other = side == 0 ? *pc.b : *pc.a;
            if (!self.alive()) continue;  // a destroyed collider hears nothing more
            if (pc.trigger) {
                DeliverToSide(self, s.listeners, [&](Component& c) { (c.*kTriggerCalls[kind])(other); });
            } else {
                FillCollision(s.collision, pc, side == 0);
                const Collision& col = s.collision;
                DeliverToSide(self, s.listeners, [&](Component& c) { (c.*kCollisionCalls[kind])(col); });
            }
        }
    }
    for (size_t i = 0; i < count; ++i) {
        s.delivering[i].pair.a.reset();
        s.delivering[i].pair.b.reset();
    }
}

}  // namespace eng
