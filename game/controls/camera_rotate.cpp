#include "game/controls/camera_rotate.h"

#include <algorithm>
#include <cmath>
#include <glm/gtx/vector_angle.hpp>

#include "engine/core/world.h"
#include "engine/data/registry.h"
#include "engine/input/keyboard.h"
#include "engine/input/mouse.h"

namespace {

// The orbit steps at a fixed rate per frame, whatever the frame length.
constexpr float kStep = 0.02f;
// Pointer axes as the engine reports them: a tenth of a pixel, a tenth of a wheel notch.
constexpr float kAxisPerPixel = 0.1f;
constexpr float kAxisPerNotch = 0.1f;

glm::quat Lerp(glm::quat a, glm::quat b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    if (glm::dot(a, b) < 0.0f) b = -b;  // the short way round
    return glm::normalize(a * (1.0f - t) + b * t);
}

}  // namespace

float CameraRotate::ClampAngle(float angle, float min, float max) {
    if (angle < -360.0f) angle += 360.0f;
    if (angle > 360.0f) angle -= 360.0f;
    return std::clamp(angle, min, max);
}

void CameraRotate::Start() {
    started_ = true;
    Init();
}

// Enabling again re-centres it; the first enable waits for Start, as a fresh
// camera does.
void CameraRotate::OnEnable() {
    if (started_) Init();
}

void CameraRotate::Init() {
    if (!targetObject) {
        targetObject = world().CreateObject("char");
        targetObject->transform().SetPosition(transform().position() +
                                              transform().forward() * averageDistance);
    }
    currentDistance = desiredDistance = averageDistance;
    position = transform().position();
    rotation = currentRotation = desiredRotation = transform().rotation();
    xDeg = glm::degrees(glm::angle(glm::vec3(1, 0, 0), glm::normalize(transform().right())));
    yDeg = glm::degrees(glm::angle(glm::vec3(0, 1, 0), glm::normalize(transform().up())));
    position = targetObject->transform().position() -
               (rotation * glm::vec3(0, 0, 1) * currentDistance + targetOffset);
}

void CameraRotate::Turn(float t) {
    xDeg = ClampAngle(xDeg, static_cast<float>(XMinLimit), static_cast<float>(XMaxLimit));
    yDeg = ClampAngle(yDeg, static_cast<float>(yMinLimit), static_cast<float>(yMaxLimit));
    desiredRotation = eng::EulerToQuat(glm::vec3(yDeg, xDeg, 0.0f));
    currentRotation = transform().rotation();
    rotation = Lerp(currentRotation, desiredRotation, t);
    transform().SetRotation(rotation);
}

void CameraRotate::LateUpdate() {
    if (!targetObject) return;
    const eng::Mouse* mouse = world().service<eng::Mouse>();
    const eng::Keyboard* keys = world().service<eng::Keyboard>();
    const glm::vec2 move = mouse ? mouse->delta() * kAxisPerPixel : glm::vec2(0.0f);
    const bool modifierZoom = mouse && keys && mouse->Held(eng::MouseButton::Middle) &&
                              keys->Held(eng::Key::LeftAlt) && keys->Held(eng::Key::LeftCtrl);
    if (modifierZoom) {
        desiredDistance -=
            move.y * kStep * static_cast<float>(zoomSpeed) * 0.125f * std::fabs(desiredDistance);
    } else if (mouse && mouse->Held(eng::MouseButton::Left)) {
        xDeg += move.x * xSpeed * kStep;
        yDeg -= move.y * ySpeed * kStep;
        Turn(kStep * zoomDampening);
        idleTimer = idleSmooth = 0.0f;
    } else {
        idleTimer += kStep;
        if (idleTimer > rotateOnOff && rotateOnOff > 0.0f) {
            idleSmooth = std::clamp(idleSmooth + (idleSmooth + kStep) * 0.005f, 0.0f, 1.0f);
            xDeg += xSpeed * 0.001f * idleSmooth;
        }
        Turn(kStep * zoomDampening * 2.0f);
    }

    const float scroll = mouse ? mouse->scroll().y * kAxisPerNotch : 0.0f;
    desiredDistance -= scroll * kStep * static_cast<float>(zoomSpeed) * std::fabs(desiredDistance);
    desiredDistance = std::clamp(desiredDistance, minDistance, maxDistance);
    currentDistance += (desiredDistance - currentDistance) * std::clamp(kStep * zoomDampening, 0.0f, 1.0f);
    position = targetObject->transform().position() -
               (rotation * glm::vec3(0, 0, 1) * currentDistance + targetOffset);
    transform().SetPosition(position);
}

void CameraRotate::Register(eng::Registry& registry) {
    registry.Register<CameraRotate>("CameraRotate")
        .Field("targetObject", &CameraRotate::targetObject)
        .Field("targetOffset", &CameraRotate::targetOffset)
        .Field("averageDistance", &CameraRotate::averageDistance)
        .Field("maxDistance", &CameraRotate::maxDistance)
        .Field("minDistance", &CameraRotate::minDistance)
        .Field("xSpeed", &CameraRotate::xSpeed)
        .Field("ySpeed", &CameraRotate::ySpeed)
        .Field("yMinLimit", &CameraRotate::yMinLimit)
        .Field("yMaxLimit", &CameraRotate::yMaxLimit)
        .Field("XMinLimit", &CameraRotate::XMinLimit)
        .Field("XMaxLimit", &CameraRotate::XMaxLimit)
        .Field("zoomSpeed", &CameraRotate::zoomSpeed)
        .Field("panSpeed", &CameraRotate::panSpeed)
        .Field("zoomDampening", &CameraRotate::zoomDampening)
        .Field("rotateOnOff", &CameraRotate::rotateOnOff)
        .Field("xDeg", &CameraRotate::xDeg)
        .Field("yDeg", &CameraRotate::yDeg)
        .Field("currentDistance", &CameraRotate::currentDistance)
        .Field("desiredDistance", &CameraRotate::desiredDistance)
        .Field("idleTimer", &CameraRotate::idleTimer)
        .Field("idleSmooth", &CameraRotate::idleSmooth);
}
