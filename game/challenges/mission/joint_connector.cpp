#include "game/challenges/mission/joint_connector.h"

#include "engine/core/log.h"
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

}  // namespace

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
