#include "game/challenges/mission/joint_connector.h"

#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/joints.h"
#include "engine/physics/rigidbody.h"
#include "game/challenges/mission/dorse.h"
#include "game/common/scene_objects.h"

using game::Show;

namespace {

eng::Rigidbody* BodyOf(eng::GameObject* o) {
    for (; o; o = o->parent())
        if (auto* rb = o->GetComponent<eng::Rigidbody>()) return rb;
    return nullptr;
}

std::shared_ptr<eng::Rigidbody> BodyRef(eng::GameObject* o) {
    eng::Rigidbody* rb = BodyOf(o);
    return rb ? std::static_pointer_cast<eng::Rigidbody>(rb->shared_from_this()) : nullptr;
}

// Moves a trailer by `by` with its load and every trailer hanging on behind
// it, so the hitch jerks nothing: no crate is left hanging, no joint snaps back.
void Shift(eng::GameObject& trailer, const glm::vec3& by) {
    eng::Rigidbody* body = trailer.GetComponent<eng::Rigidbody>();
    if (!body) return;
    body->SetPosition(body->position() + by);
    const Dorse* d = trailer.GetComponent<Dorse>();
    if (d)
        for (const eng::ObjectRef& c : d->cargo)
            if (eng::Rigidbody* crate = c ? c->GetComponent<eng::Rigidbody>() : nullptr)
                crate->SetPosition(crate->position() + by);
    if (!trailer.parent()) return;
    for (const eng::ObjectRef& other : trailer.parent()->children()) {
        const Dorse* behind = other.get() != &trailer ? other->GetComponent<Dorse>() : nullptr;
        const eng::Joint* j = behind ? behind->hinge() : nullptr;
        if (j && j->connectedBody.get() == body) Shift(*other, by);
    }
}

// Turns a trailer by `turn` about `from` and moves that point to `to`, with
// its load and the trailers behind it, all at rest.
void Carry(eng::GameObject& trailer, const glm::vec3& from, const glm::vec3& to, const glm::quat& turn) {
    eng::Rigidbody* body = trailer.GetComponent<eng::Rigidbody>();
    if (!body) return;
    auto place = [&](eng::Rigidbody& rb) {
        rb.SetPosition(to + turn * (rb.position() - from));
        rb.SetRotation(turn * rb.rotation());
        rb.SetVelocity(glm::vec3(0.0f));
        rb.SetAngularVelocity(glm::vec3(0.0f));
    };
    place(*body);
    if (const Dorse* d = trailer.GetComponent<Dorse>())
        for (const eng::ObjectRef& c : d->cargo)
            if (eng::Rigidbody* crate = c ? c->GetComponent<eng::Rigidbody>() : nullptr) place(*crate);
    if (!trailer.parent()) return;
    for (const eng::ObjectRef& other : trailer.parent()->children()) {
        const Dorse* behind = other.get() != &trailer ? other->GetComponent<Dorse>() : nullptr;
        const eng::Joint* j = behind ? behind->hinge() : nullptr;
        if (j && j->connectedBody.get() == body) Carry(*other, from, to, turn);
    }
}

constexpr double kLanding = 1.0;  // s for a truck put back on the road to come down on it

float Yaw(const glm::quat& q) {
    const glm::vec3 f = q * glm::vec3(0.0f, 0.0f, 1.0f);
    return std::atan2(f.x, f.z);
}

}  // namespace

// A trailer hitched behind another one rides on that one's joint and comes
// along with it; only the one on the truck's own pin is coupled anew, once
// the truck has landed. Until then its joint holds it to the world, turned
// the truck's way at the pin's place, its crates at rest on it.
void HitchTrailersTo(eng::GameObject& truck, eng::GameObject& pin) {
    std::vector<Dorse*> hauled;
    truck.world().ForEachObject([&](eng::GameObject& o) {
        Dorse* d = o.GetComponent<Dorse>();
        if (!d || !d->alive() || !d->hitched || d->onOff || d->errorMission || !d->hinge()) return;
        const eng::Rigidbody* to = d->hinge()->connectedBody.get();
        if (to && to->alive() && to->gameObject().GetComponent<Dorse>()) return;
        hauled.push_back(d);
    });
    const glm::vec3 at = pin.transform().position();
    for (Dorse* d : hauled) {
        eng::Rigidbody* body = BodyOf(&d->gameObject());
        if (!body) continue;
        const glm::quat turn = glm::angleAxis(Yaw(truck.transform().rotation()) - Yaw(body->rotation()),
                                              glm::vec3(0.0f, 1.0f, 0.0f));
        Carry(d->gameObject(), body->position(), at, turn);
        d->hinge()->ClearConnectedBody();
        auto coupling = std::make_shared<TrailerCoupling>();
        coupling->pin = pin.shared_from_this();
        coupling->steps = eng::SecondsToTicks(kLanding);
        d->gameObject().AddComponent(coupling);
        eng::log::Info("trailer '" + d->gameObject().name + "' hitched to the truck put back on the road");
    }
}

void TrailerCoupling::FixedUpdate() {
    if (--steps > 0) return;
    Dorse* d = gameObject().GetComponent<Dorse>();
    const eng::ObjectRef at = pin.lock();
    eng::Rigidbody* body = gameObject().GetComponent<eng::Rigidbody>();
    if (d && at && at->alive() && body && d->hitched && !d->onOff && !d->errorMission && d->hinge()) {
        Shift(gameObject(), at->transform().position() - body->position());
        d->hinge()->SetConnectedBody(BodyRef(at.get()));
    }
    world().Destroy(*this);
}

void JointConnector::OnConnectJoint(eng::ObjectRef pin) {
    if (!pin || !dorse || !alive()) return;
    Dorse* trailer = dorse->GetComponent<Dorse>();
    // A trailer whose load already fell has lost its coupling joint: there is
    // nothing to hitch, and its mission has ended.
    const bool lost = trailer && trailer->errorMission;
    if (!lost && (!kasaJoint || !kasaJoint->alive())) {
        eng::log::Warning("trailer '" + dorse->name + "': its coupling has no joint; not hitched");
        return;
    }
    if (!lost) {
        if (trailer) trailer->OnStartMission();
        if (eng::Rigidbody* body = BodyOf(dorse.get()))
            Shift(*dorse, pin->transform().position() - body->position());
        kasaJoint->SetConnectedBody(BodyRef(pin.get()));
        if (trailer) trailer->hitched = true;
    }
    Show(pointFlag, false);
    world().Destroy(gameObject());
}

void JointPin::OnTriggerEnter(eng::Collider& other) {
    if (other.gameObject().tag() != "JointConnector") return;
    if (auto* connector = other.gameObject().GetComponent<JointConnector>(); connector && connector->alive())
        connector->OnConnectJoint(gameObject().shared_from_this());
}
