#include "game/controls/camera_behaviours.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/world.h"
#include "engine/data/registry.h"
#include "engine/input/accelerometer.h"
#include "game/state/game_state.h"
#include "game/state/keys.h"

float LerpAngle(float a, float b, float t) {
    float delta = std::fmod(b - a, 360.0f);
    if (delta > 180.0f) delta -= 360.0f;
    if (delta < -180.0f) delta += 360.0f;
    return a + delta * std::clamp(t, 0.0f, 1.0f);
}

void BonnetCam::Start() {
    if (!target) {
        eng::GameObject* bonnet = world().Find("CAR_BONNET");
        if (bonnet) target = bonnet->shared_from_this();
    }
    Ride();
}

void BonnetCam::LateUpdate() {
    // A truck replaced without a hand-over: its successor's mount, if there is one.
    if (target && !target->alive()) {
        eng::GameObject* bonnet = world().Find("CAR_BONNET");
        target = bonnet ? bonnet->shared_from_this() : nullptr;
    }
    Ride();
}

void BonnetCam::SetCar(eng::ObjectRef car) {
    eng::GameObject* bonnet = car ? car->FindChild("CAR_BONNET") : nullptr;
    target = bonnet ? bonnet->shared_from_this() : nullptr;
    Ride();
}

void BonnetCam::Ride() {
    if (!target) return;
    transform().SetPosition(target->transform().position());
    transform().SetRotation(target->transform().rotation());
}

void GRCamRotate::Update() {
    transform().localRotation =
        transform().localRotation * glm::angleAxis(glm::radians(0.3f), glm::vec3(0, 1, 0));
}

void myFollowCam::FixedUpdate() {
    if (!target) return;
    const float t = std::clamp(static_cast<float>(world().time().fixedDeltaTime()) * speed, 0.0f, 1.0f);
    const glm::vec3 from = transform().position(), to = target->transform().position();
    if (snapDistance > 0.0f && glm::distance(from, to) > snapDistance)
        transform().SetPosition(to);
    else
        transform().SetPosition(from + (to - from) * t);
}

void gyroCamera::Start() {
    tilten = GameState::GetInt(keys::SCREENTILT, 1) == 1;
}

void gyroCamera::Update() {
    if (!tilten) return;
    const eng::Accelerometer* accel = world().service<eng::Accelerometer>();
    const glm::vec3 a = accel ? accel->acceleration() : eng::Accelerometer::kFlat;
    const float roll = std::atan2(a.x, std::sqrt(a.y * a.y + a.z * a.z));
    const float targetAngle = -roll * 57.2958f;
    glm::vec3 euler = transform().eulerAngles();
    euler.z = LerpAngle(euler.z, targetAngle, static_cast<float>(world().time().deltaTime()) * 2.5f);
    transform().SetEulerAngles(euler);
}

void gyroCamera::OnOffTilt(bool status) {
    tilten = status;
    if (!status) transform().SetLocalEulerAngles(glm::vec3(0.0f));
}

void RegisterCameraBehaviours(eng::Registry& registry) {
    registry.Register<BonnetCam>("BonnetCam")
        .Field("target", &BonnetCam::target)
        .Op("SetCar", &BonnetCam::SetCar);
    registry.Register<GRCamRotate>("GRCamRotate");
    registry.Register<myFollowCam>("myFollowCam")
        .Field("target", &myFollowCam::target)
        .Field("speed", &myFollowCam::speed)
        .Field("snapDistance", &myFollowCam::snapDistance);
    registry.Register<gyroCamera>("gyroCamera")
        .Field("tilten", &gyroCamera::tilten)
        .Op("OnOffTilt", &gyroCamera::OnOffTilt);
}
