#include "game/challenges/mission/haul_pilot.h"

#include <cmath>
#include <glm/geometric.hpp>

#include "engine/core/game_object.h"
#include "game/challenges/mission/dorse.h"
#include "game/challenges/tow/toe_enable.h"
#include "game/level/flow/input_manager.h"

namespace {

glm::vec3 Flat(glm::vec3 v) {
    return glm::vec3(v.x, 0.0f, v.z);
}

// Steers toward `aim` with the HUD's left and right handlers.
void SteerTo(InputManager_& hud, const eng::GameObject& truck, const glm::vec3& aim) {
    const eng::Transform& t = truck.transform();
    const glm::vec3 to = Flat(aim - t.position());
    const glm::vec3 forward = Flat(t.forward());
    const glm::vec3 right(forward.z, 0.0f, -forward.x);
    const float angle = std::atan2(glm::dot(to, right), glm::dot(to, forward));
    if (angle > 0.04f)
        hud.Right_down();
    else if (angle < -0.04f)
        hud.Left_down();
    else
        hud.Left_Right_Release();
}

// Holds about `wanted` m/s forward; brake_down only while rolling forward,
// since at a standstill it would back up.
void Hold(InputManager_& hud, float speed, float wanted) {
    if (speed > wanted + 0.4f)
        hud.brake_down();
    else if (speed < wanted)
        hud.accel_down();
    else
        hud.Brake_Accel_Release();
}

}  // namespace

void HaulPilot::Scan(eng::GameObject& level) {
    if (level_.lock().get() == &level) return;
    level_ = level.shared_from_this();
    trailers_.clear();
    cars_.clear();
    for (const auto& child : level.children()) {
        if (Dorse* d = child->GetComponent<Dorse>())
            trailers_.push_back(std::static_pointer_cast<Dorse>(d->shared_from_this()));
        if (ToeEnable* t = child->GetComponent<ToeEnable>())
            cars_.push_back(std::static_pointer_cast<ToeEnable>(t->shared_from_this()));
    }
}

bool HaulPilot::Drive(eng::GameObject& level, InputManager_& hud, eng::GameObject& truck, float speed) {
    Scan(level);
    cap_ = 0.0f;
    for (const auto& w : trailers_)
        if (const auto d = w.lock(); d && d->hitched) cap_ = 7.0f;
    for (const auto& w : cars_)
        if (const auto t = w.lock(); t && t->towcar) cap_ = 6.0f;
    if (cap_ == 0.0f && CarAhead(truck)) cap_ = kPassSpeed;
    return Hitch(hud, truck, speed) || Tow(hud, truck, speed);
}

// A trailer waits behind the truck at the start: back straight onto it.
bool HaulPilot::Hitch(InputManager_& hud, eng::GameObject& truck, float speed) {
    const eng::GameObject* pin = truck.FindChild("JointPin");
    if (!pin) return false;
    for (const auto& w : trailers_) {
        const auto d = w.lock();
        if (!d || !d->alive() || d->hitched || d->onOff || d->errorMission) continue;
        const eng::GameObject* coupling = d->gameObject().FindChild("Coupling");
        if (!coupling || !coupling->alive()) continue;
        const glm::vec3 to = Flat(coupling->transform().position() - pin->transform().position());
        if (glm::length(to) > 9.0f || glm::dot(to, Flat(truck.transform().forward())) > 0.0f) continue;
        hud.Left_Right_Release();
        if (speed < -1.2f)
            hud.Brake_Accel_Release();
        else
            hud.brake_down();
        return true;
    }
    return false;
}

// Tow steers only once the truck runs along the car's line, which after a
// bend can be a few metres short of it: the truck comes the last stretch at
// passing speed whatever the road's shape, since on mud it cannot shed
// cruising speed in that little room and slides into the car.
bool HaulPilot::CarAhead(const eng::GameObject& truck) const {
    const eng::GameObject* point = truck.FindChild("TowPoint");
    if (!point) return false;
    for (const auto& w : cars_) {
        const auto car = w.lock();
        if (!car || !car->alive() || car->towcar || !car->TargetCar) continue;
        const eng::Transform& c = car->TargetCar->transform();
        const glm::vec3 rel = Flat(point->transform().position() - c.position());
        if (glm::length(rel) < kSlowWithin && glm::dot(rel, Flat(c.forward())) < 0.0f) return true;
    }
    return false;
}

// A car waits at the road's edge ahead: pass it, stop with the tail just
// ahead of its hook, press tow.
bool HaulPilot::Tow(InputManager_& hud, eng::GameObject& truck, float speed) {
    const eng::GameObject* point = truck.FindChild("TowPoint");
    if (!point) return false;
    if (settle_ > 0) {
        --settle_;
        hud.Brake_Accel_Release();
        return true;
    }
    for (const auto& w : cars_) {
        const auto car = w.lock();
        if (!car || !car->alive() || car->towcar || !car->TargetCar) continue;
        const eng::Transform& c = car->TargetCar->transform();
        const glm::vec3 forward = glm::normalize(Flat(c.forward()) + glm::vec3(0.0f, 0.0f, 1e-6f));
        const glm::vec3 right(forward.z, 0.0f, -forward.x);
        const glm::vec3 rel = Flat(point->transform().position() - c.position());
        const float along = glm::dot(rel, forward), across = glm::dot(rel, right);
        if (along < -30.0f || along > 4.0f || std::abs(across) > 8.0f) continue;
        const float d = car->TowDistance();
        const bool slow = std::abs(speed) < 0.3f;
        if (car->towcarenable && d > 2.15f && d < 2.85f && slow) {
            hud.Brake_Accel_Release();
            hud.Left_Right_Release();
            hud.towcar();
            settle_ = 10;
            return true;
        }
        if (along < -0.3f) {
            // A lane clear of the car's side while passing it, then in
            // towards its hook line once the tail is past its nose.
            const float lane = along < -1.5f ? -2.5f : -1.8f;
            SteerTo(hud, truck, c.position() + forward * (along + 6.0f) + right * lane);
            Hold(hud, speed, along < -8.0f ? kPassSpeed : 1.2f);
            return true;
        }
        hud.Left_Right_Release();
        if (speed > 0.3f) {
            hud.brake_down();
        } else if (d >= 2.85f) {
            if (speed > -0.6f)
                hud.brake_down();  // at a standstill: back up a little
            else
                hud.Brake_Accel_Release();
        } else if (speed < 0.6f) {
            hud.accel_down();
        } else {
            hud.Brake_Accel_Release();
        }
        return true;
    }
    return false;
}
