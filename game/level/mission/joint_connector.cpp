#include "game/level/mission/joint_connector.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/joints.h"
#include "engine/physics/rigidbody.h"
#include "game/common/scene_objects.h"
#include "game/level/mission/dorse.h"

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
        // The trailer and its load move together, so no crate is left hanging.
        if (eng::Rigidbody* body = BodyOf(dorse.get())) {
            const glm::vec3 shift = pin->transform().position() - body->position();
            body->SetPosition(body->position() + shift);
            if (trailer)
                for (const eng::ObjectRef& c : trailer->cargo)
                    if (eng::Rigidbody* crate = c ? c->GetComponent<eng::Rigidbody>() : nullptr)
                        crate->SetPosition(crate->position() + shift);
        }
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
