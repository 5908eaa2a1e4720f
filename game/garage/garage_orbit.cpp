#include "game/garage/garage_orbit.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/data/registry.h"
#include "engine/input/mouse.h"
#include "engine/input/touch.h"
#include "engine/ui/ui_system.h"
#include "game/state/game_state.h"
#include "game/state/keys.h"

namespace {
constexpr float kAxisPerPixel = 0.05f;  // a mouse axis unit is 20 pixels of motion
}

void garageOrbit::Start() {
    if (saveEn) {
        defaultAngle.x = GameState::GetFloat(keys::XAIX, defaultAngle.x);
        defaultAngle.y = GameState::GetFloat(keys::YAIX, defaultAngle.y);
        tDistance = GameState::GetFloat(keys::DISTANCE, 0.0f);
    }
    if (tDistance > 0.0f) distance = std::clamp(tDistance, minDistance, maxDistance);
    rotationYAxis = defaultAngle.y;
    rotationXAxis = defaultAngle.x;
    started_ = true;
    Place();
}

void garageOrbit::Input() {
    const eng::Touches* touches = world().service<eng::Touches>();
    if (touches && touches->touchCount() > 0) {
        // Only one finger turns the camera; two are a pinch.
        if (touches->touchCount() == 1) {
            const eng::Touch& t = touches->touches()[0];
            if (t.phase == eng::TouchPhase::Moved) {
                velocityX += t.deltaPosition.x * 0.002f;
                velocityY += t.deltaPosition.y * 0.002f;
            }
        } else if (auto* pinch = gameObject().GetComponent<PinchZoom>()) {
            distance = std::clamp(distance + pinch->TakeMotion() * zoomPerPixel, minDistance, maxDistance);
            tDistance = distance;
        }
        return;
    }
    const eng::Mouse* mouse = world().service<eng::Mouse>();
    if (!mouse) return;
    if (mouse->Held(eng::MouseButton::Left)) {
        const glm::vec2 axis = mouse->delta() * kAxisPerPixel;
        velocityX += xSpeed * axis.x * 0.02f;
        velocityY += ySpeed * axis.y * 0.02f;
    }
    // The wheel turns once a frame, however many steps the frame runs.
    const uint64_t frame = world().time().frameCount();
    if (mouse->scroll().y != 0.0f && frame != scrolledFrame_) {
        scrolledFrame_ = frame;
        distance = std::clamp(distance - mouse->scroll().y * zoomPerNotch, minDistance, maxDistance);
        tDistance = distance;
    }
}

void garageOrbit::Place() {
    if (rotationXAxis < -360.0f) rotationXAxis += 360.0f;
    if (rotationXAxis > 360.0f) rotationXAxis -= 360.0f;
    rotationXAxis = std::clamp(rotationXAxis, yMinLimit, yMaxLimit);
    const glm::quat q = eng::EulerToQuat(glm::vec3(rotationXAxis, rotationYAxis, 0.0f));
    transform().localRotation = q;
    transform().localPosition = q * glm::vec3(0.0f, 0.0f, -distance);
}

void garageOrbit::FixedUpdate() {
    Input();
    rotationYAxis += velocityX;
    rotationXAxis -= velocityY;
    Place();
    const float s = std::clamp(static_cast<float>(world().time().fixedDeltaTime()) * smoothTime, 0.0f, 1.0f);
    velocityX *= 1.0f - s;
    velocityY *= 1.0f - s;
}

void garageOrbit::OnDisable() {
    if (!saveEn || !started_) return;
    GameState::SetFloat(keys::XAIX, rotationXAxis);
    GameState::SetFloat(keys::YAIX, rotationYAxis);
    GameState::SetFloat(keys::DISTANCE, tDistance);
}

void garageOrbit::Register(eng::Registry& registry) {
    registry.Register<garageOrbit>("garageOrbit")
        .Field("distance", &garageOrbit::distance)
        .Field("minDistance", &garageOrbit::minDistance)
        .Field("maxDistance", &garageOrbit::maxDistance)
        .Field("xSpeed", &garageOrbit::xSpeed)
        .Field("ySpeed", &garageOrbit::ySpeed)
        .Field("yMinLimit", &garageOrbit::yMinLimit)
        .Field("yMaxLimit", &garageOrbit::yMaxLimit)
        .Field("smoothTime", &garageOrbit::smoothTime)
        .Field("rotationYAxis", &garageOrbit::rotationYAxis)
        .Field("rotationXAxis", &garageOrbit::rotationXAxis)
        .Field("velocityX", &garageOrbit::velocityX)
        .Field("velocityY", &garageOrbit::velocityY)
        .Field("defaultAngle", &garageOrbit::defaultAngle)
        .Field("tDistance", &garageOrbit::tDistance)
        .Field("saveEn", &garageOrbit::saveEn)
        .Field("zoomPerPixel", &garageOrbit::zoomPerPixel)
        .Field("zoomPerNotch", &garageOrbit::zoomPerNotch);
}

void PinchZoom::FixedUpdate() {
    const eng::Touches* touches = world().service<eng::Touches>();
    if (!touches || touches->touchCount() != 2) {
        touchWhell = 0.0f;
        motion_ = 0.0f;
        return;
    }
    const eng::Touch& a = touches->touches()[0];
    const eng::Touch& b = touches->touches()[1];
    if (const eng::UiSystem* ui = world().service<eng::UiSystem>())
        if (ui->OverWidget(a.position) || ui->OverWidget(b.position)) {
            motion_ = 0.0f;
            return;
        }
    const float before = glm::distance(a.position - a.deltaPosition, b.position - b.deltaPosition);
    touchWhell = before - glm::distance(a.position, b.position);
    // The touches move once a frame; a frame of several steps shows the same
    // motion to each of them.
    const uint64_t frame = world().time().frameCount();
    motion_ = frame != measuredFrame_ ? touchWhell : 0.0f;
    measuredFrame_ = frame;
}

float PinchZoom::TakeMotion() {
    const float m = motion_;
    motion_ = 0.0f;
    return m;
}

void PinchZoom::Register(eng::Registry& registry) {
    registry.Register<PinchZoom>("PinchZoom").Field("touchWhell", &PinchZoom::touchWhell);
}
