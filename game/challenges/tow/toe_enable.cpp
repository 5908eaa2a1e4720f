#include "game/challenges/tow/toe_enable.h"

#include <algorithm>
#include <glm/geometric.hpp>

#include "engine/audio/clip_names.h"
#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "engine/physics/joints.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/line_renderer.h"
#include "game/common/scene_objects.h"
#include "game/controls/sound_effects.h"
#include "game/level/flow/input_manager.h"
#include "game/level/truck/level_car_loader.h"

using game::Show;

namespace {

eng::GameObject* Truck() {
    const auto loader = LevelCarLoader::Instance;
    return loader && loader->alive() && loader->ActiveCar && loader->ActiveCar->alive()
               ? loader->ActiveCar.get()
               : nullptr;
}

InputManager_* Hud() {
    InputManager_* hud = InputManager_::im.get();
    return hud && hud->alive() ? hud : nullptr;
}

std::shared_ptr<eng::Rigidbody> BodyRef(const eng::ObjectRef& o) {
    return o ? o->GetComponentRef<eng::Rigidbody>() : nullptr;
}

}  // namespace

eng::GameObject* TowPointOf(const eng::GameObject& truck) {
    return truck.FindChild("TowPoint");
}

// A press left over from another scene, or from a level with no car, must
// not couple the first car of the next one: the flag lives only while cars do.
void ToeEnable::OnEnable() {
    if (live_.empty()) myclicked = false;
    live_.push_back(this);
}
void ToeEnable::OnDisable() {
    live_.erase(std::remove(live_.begin(), live_.end(), this), live_.end());
    if (live_.empty()) myclicked = false;
}

bool ToeEnable::CarLeftBehind() {
    return std::any_of(live_.begin(), live_.end(), [](const ToeEnable* t) { return !t->towcar; });
}

float ToeEnable::TowDistance() const {
    const eng::GameObject* truck = Truck();
    const eng::GameObject* point = truck ? TowPointOf(*truck) : nullptr;
    if (!point || !TargetCar) return -1.0f;
    return glm::distance(point->transform().position(), TargetCar->transform().position());
}

void ToeEnable::OnTriggerStay(eng::Collider& other) {
    if (other.gameObject().name == "COLL") towcarenable = true;
}
void ToeEnable::OnTriggerExit(eng::Collider& other) {
    if (other.gameObject().name == "COLL") towcarenable = false;
}

void ToeEnable::Update() {
    InputManager_* hud = Hud();
    const float d = TowDistance();
    if (!hud || d < 0.0f) return;
    // A truck put back on the road (or any respawn) is a new body: the joint
    // of the one the car was coupled to holds nothing, so the tow ends there
    // and the car waits again rather than a finish counting it as towed.
    if (towcar && towedBy_.lock().get() != Truck()) {
        towcar = false;
        Unhook();
        eng::log::Info("the tow let go: the truck it was coupled to is gone");
    }
    // 1. what the HUD says about the distance
    if (towcarenable && d < 3.0f) {
        if (d > 2.0f && !towcar) hud->towtxtdisplay();
        if (d <= 2.0f) {
            eng::log::Info("too near");
            if (!towcar) hud->tooclosetxtdisplay();
        }
    } else if (towcarenable) {
        if (!towcar) hud->toofartxtdisplay();
    } else {
        Show(hud->tooclosetxt, false);
        Show(hud->toofartxt, false);
    }
    // 2. the button
    if (myclicked) {
        myclicked = false;
        if (towcarenable && d > 2.0f && d < 3.0f) {
            if (auto* rb = TargetCar->GetComponent<eng::Rigidbody>()) rb->isKinematic = false;
            if (towcar) {
                towcar = false;
                DestoryTow();
            } else {
                towcar = true;
                DoTow();
            }
        } else if (towcarenable && d <= 2.0f) {
            eng::log::Info("too near");
        } else if (towcarenable) {
            eng::log::Info("too far");
            if (!towcar) hud->toofartxtdisplay();
        } else {
            if (towcar) {
                towcar = false;
                DestoryTow();
            }
            eng::log::Info("park the car front of towed car");
        }
    }
    // 3. while towing the button stays, to let go
    if (towcar) {
        Show(hologram, false);
        hud->TakeReversetxtdisplay();
        hud->towbuttonenable();
    }
}

void ToeEnable::DoTow() {
    eng::GameObject* truck = Truck();
    eng::Rigidbody* truckBody = truck ? truck->GetComponent<eng::Rigidbody>() : nullptr;
    if (!truckBody) return;
    if (auto* rope = TargetCar->GetComponent<eng::LineRenderer>()) rope->SetEnabled(true);
    if (auto* script = TargetCar->GetComponent<ToeCarScript>()) script->SetEnabled(true);
    if (auto* rb = TargetCar->GetComponent<eng::Rigidbody>()) rb->isKinematic = false;
    towedBy_ = truck->shared_from_this();
    // The hook takes up with a clunk, harder the faster the truck was still moving.
    SoundEffects::PlayHit(world(), eng::clips::Impact, 0.35f + glm::length(truckBody->velocity()) / 8.0f);
    originalmass = truckBody->mass;
    truckBody->mass = towMass;
    cj = TargetCar->GetComponentRef<eng::ConfigurableJoint>();
    if (cj) cj->SetConnectedBody(std::static_pointer_cast<eng::Rigidbody>(truckBody->shared_from_this()));
}

void ToeEnable::DestoryTow() {
    Unhook();
    // Back to the very value it had: a tow leaves the truck as it found it.
    if (eng::GameObject* truck = Truck())
        if (auto* body = truck->GetComponent<eng::Rigidbody>()) body->mass = originalmass;
}

void ToeEnable::Unhook() {
    towedBy_.reset();
    if (auto* rope = TargetCar->GetComponent<eng::LineRenderer>()) rope->SetEnabled(false);
    if (auto* script = TargetCar->GetComponent<ToeCarScript>()) script->SetEnabled(false);
    if (cj && cj->alive()) cj->SetConnectedBody(BodyRef(emptyobject));
    if (InputManager_* hud = Hud()) {
        hud->towbuttondisable();
        Show(hud->TakeReversetxt, false);
    }
}

void ToeCarScript::Start() {
    retarget();
}

void ToeCarScript::retarget() {
    eng::GameObject* truck = Truck();
    eng::GameObject* point = truck ? TowPointOf(*truck) : nullptr;
    destination = point ? point->shared_from_this() : nullptr;
}

void ToeCarScript::Update() {
    if (!linerenderer) return;
    if (!destination || !destination->alive()) retarget();  // a respawned truck has a new tow point
    linerenderer->SetPosition(0, transform().position() + PointAlongline);
    linerenderer->SetWidth(0.1f, 0.1f);
    if (destination) linerenderer->SetPosition(1, destination->transform().position());
}
