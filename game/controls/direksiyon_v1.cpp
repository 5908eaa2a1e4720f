#include "game/controls/direksiyon_v1.h"

#include <algorithm>
#include <cmath>

#include "engine/app/settings.h"
#include "engine/core/world.h"
#include "engine/data/registry.h"
#include "engine/input/accelerometer.h"
#include "engine/input/touch.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/widgets.h"
#include "game/common/scene_objects.h"
#include "game/controls/steering_math.h"
#include "game/state/game_state.h"
#include "game/state/keys.h"

namespace {

using game::Show;

void SetSprite(const eng::ObjectRef& o, const std::string& name) {
    if (!o) return;
    if (auto* s = o->GetComponent<eng::Sprite>()) s->sprite = name;
}

enum Hit { kNone = 0, kWheel = 1, kBrake = 2, kGas = 3, kLeft = 8, kRight = 9 };

}  // namespace

void direksiyon_v1::Awake() {
    instance = std::static_pointer_cast<direksiyon_v1>(shared_from_this());
}

void direksiyon_v1::OnDestroy() {
    game::ReleaseStatic(instance, this);
}

void direksiyon_v1::Start() {
    SetUp();
}

void direksiyon_v1::ReStart() {
    SetUp();
}

void direksiyon_v1::SetUp() {
    InvokeCheckCamera();
    Invoke("InvokeCheckCamera", 0.5f);
    CONTROL = GameState::GetInt(keys::CONTROL, 0);
    TouchID = -1;
    if (direksiyon) direksiyon->transform().SetLocalEulerAngles({0, 0, 0});
    firstAng = 0.0f;
    sensitive = 0.6f;
    autoAccelerate = GameState::GetInt(keys::AUTOACCEL, 0) != 0;
    if (const auto* settings = world().service<eng::Settings>())
        tiltDeadZone = static_cast<float>(settings->GetNumber("controls.tiltDeadZone", tiltDeadZone));
    // Each style shows all of its own widgets and hides the others', so a
    // switch on a running level (ReStart) looks the same as a fresh start.
    switch (CONTROL) {
        case 0:
            Show(frenGyro, false);
            Show(frenSprite, true);
            Show(direksiyonTexture, true);
            Show(direksiyon, true);
            Show(LeftRightButtons, false);
            Show(direksiyonButton, true);
            break;
        case 1:
            Show(frenGyro, true);
            Show(frenSprite, false);
            Show(direksiyonTexture, false);
            Show(direksiyon, false);
            Show(LeftRightButtons, false);
            Show(direksiyonButton, false);
            break;
        case 2:
            Show(frenGyro, false);
            Show(frenSprite, true);
            Show(direksiyonTexture, false);
            Show(direksiyon, false);
            Show(LeftRightButtons, true);
            Show(direksiyonButton, false);
            break;
        default:
            break;
    }
    // The size setting is in HUD pixels of a phone's screen; the canvas's
    // reference pixels are finer, hence the factor.
    const int size = GameState::GetInt(keys::WSIZE, 2);
    if (size >= 1 && size <= 3 && direksiyonTexture)
        if (auto* rect = direksiyonTexture->GetComponent<eng::UIRect>()) {
            const float px = (150.0f + 50.0f * static_cast<float>(size)) * wheelPixels;
            rect->size = {px, px};
        }
    ShowWheelAngle();
}

void direksiyon_v1::InvokeCheckCamera() {
    // The canvas at the root above the wheel (or above this panel).
    eng::GameObject* o = direksiyon ? direksiyon.get() : &gameObject();
    while (o && o->parent())
        o = o->parent();
    kamera = o && o->GetComponent<eng::UiCanvas>() ? o->shared_from_this() : nullptr;
}

int direksiyon_v1::TouchIn(const eng::Touch& touch) const {
    const eng::UiSystem* ui = world().service<eng::UiSystem>();
    const eng::GameObject* hit = ui ? ui->HitTest(touch.position) : nullptr;
    if (!hit) return kNone;
    const std::string& tag = hit->tag();
    if (tag == "brake") return kBrake;
    if (tag == "gas") return kGas;
    if (tag == "left") return kLeft;
    if (tag == "right") return kRight;
    return tag == "steeringwheel" ? kWheel : kNone;
}

void direksiyon_v1::Update() {
    if (CONTROL == 2) {
        difAngle = LEFTRIGHT;
    } else if (CONTROL == 1) {
        const eng::Accelerometer* accel = world().service<eng::Accelerometer>();
        const float x = accel ? accel->acceleration().x : 0.0f;
        difAngle = x * g_steering;
    } else if (CONTROL == 0) {
        WheelStep();
    }
    PedalStep();
}

void direksiyon_v1::WheelStep() {
    const eng::Touches* touches = world().service<eng::Touches>();
    if (touches)
        for (const eng::Touch& t : touches->touches()) {
            switch (t.phase) {
                case eng::TouchPhase::Began:
                    break;  // the hit test of a new finger decides nothing yet
                case eng::TouchPhase::Moved:
                    if (TouchIn(t) == kWheel) {
                        MoveOnWheel(t);
                    } else if (touches->touchCount() == 1) {
                        TouchID = -1;
                        touchOut = true;
                    }
                    break;
                case eng::TouchPhase::Ended:
                case eng::TouchPhase::Canceled:
                    if (t.fingerId == TouchID) touchOut = true;
                    break;
                case eng::TouchPhase::Stationary:
                    break;
            }
        }
    if (touchOut) ReturnToCentre();
    ShowWheelAngle();
}

void direksiyon_v1::MoveOnWheel(const eng::Touch& touch) {
    difAngle = tAngle / sensWheel;
    TouchID = touch.fingerId;
    touchOut = false;
    const eng::UiSystem* ui = world().service<eng::UiSystem>();
    const auto pivot = ui && direksiyon ? ui->ScreenPosition(*direksiyon) : std::nullopt;
    if (!pivot) return;
    // A finger right on the pivot gives the wheel no direction: skip the move
    // rather than turn by an angle that is not a number.
    const auto a = steering::PivotAngle(*pivot, touch.position);
    if (!a) return;
    const float delta = (*a - firstAng) * sensitive;
    firstAng = *a;
    // A jump of 50 or more is the measured angle wrapping past 0 / 360.
    if (delta >= 50.0f || delta <= -50.0f || (delta >= -0.01f && delta <= 0.01f)) return;
    if (delta > 0.01f) {
        tAngle = tAngle + delta > 350.0f ? 360.0f : tAngle + delta;
    } else {
        tAngle = tAngle + delta < -350.0f ? -360.0f : tAngle + delta;
    }
}

void direksiyon_v1::ReturnToCentre() {
    if (tAngle == 0.0f) {
        touchOut = false;
    } else if (tAngle > 0.0f) {
        tAngle -= backStep;
        if (tAngle < 0.0f) ResetWheel();
    } else {
        tAngle += backStep;
        if (tAngle > 0.0f) ResetWheel();
    }
    difAngle = tAngle / sensitive;
}

void direksiyon_v1::ResetWheel() {
    tAngle = 0.0f;
    if (direksiyon) direksiyon->transform().SetLocalEulerAngles({0, 0, 0});
    firstAng = 0.0f;
    touchOut = false;
}

// The picture turns against the angle: a positive (rightward) wheel turns
// clockwise on screen. At the stops +-360 it shows upright, a full turn.
void direksiyon_v1::ShowWheelAngle() {
    if (direksiyonTexture) direksiyonTexture->transform().SetLocalEulerAngles({0, 0, -tAngle});
}

void direksiyon_v1::PedalStep() {
    gazStatus_temp = frenStatus_temp = false;
    bool left = false, right = false;
    if (const eng::Touches* touches = world().service<eng::Touches>())
        for (const eng::Touch& t : touches->touches()) {
            switch (TouchIn(t)) {
                case kBrake:
                    frenStatus_temp = true;
                    break;
                case kGas:
                    gazStatus_temp = true;
                    break;
                case kLeft:
                    left = true;
                    break;
                case kRight:
                    right = true;
                    break;
                default:
                    break;
            }
        }
    LEFTRIGHT =
        steering::EaseLeftRight(LEFTRIGHT, left, right, static_cast<float>(world().time().deltaTime()));
    gazStatus = gazStatus_temp;
    frenStatus = frenStatus_temp;
    SetSprite(gazSprite, gazStatus ? gazClick : gazNorm);
    SetSprite(frenSprite, frenStatus ? frenClick : frenNorm);
    SetSprite(frenGyro, frenStatus ? frenClick : frenNorm);
    ShadeHeld(left, right);
}

// The left and right buttons have no pressed pictures: a held one darkens,
// as a pressed button does.
void direksiyon_v1::ShadeHeld(bool left, bool right) {
    if (!LeftRightButtons || !LeftRightButtons->activeInHierarchy()) return;
    for (const eng::ObjectRef& b : LeftRightButtons->children()) {
        auto* sprite = b->GetComponent<eng::Sprite>();
        if (!sprite) continue;
        const bool held = (b->tag() == "left" && left) || (b->tag() == "right" && right);
        const float shade = held ? 0.7f : 1.0f;
        sprite->color = {shade, shade, shade, sprite->color.w};
    }
}

void direksiyon_v1::OnClickVites() {
    gearStatus = !gearStatus;
    SetSprite(vitesSprite, gearStatus ? vites_r : vites_d);
}

// A phone is never held quite level: the tilt steers nothing near level and
// grows from there, so that a full g sideways is still the full lock it was.
// Taken out here, as the steering leaves the panel, so that difAngle stays
// the raw reading times the gain.
float direksiyon_v1::SteerInput() const {
    float angle = difAngle;
    if (CONTROL == 1 && g_steering > 0.0f)
        angle = steering::TiltWithDeadZone(difAngle / g_steering, tiltDeadZone) * g_steering;
    // The eased buttons only approach 0; under half a wheel degree is straight.
    if (!(steerRange > 0.0f) || !std::isfinite(angle) || std::abs(angle) < 0.5f) return 0.0f;
    return std::clamp(angle / steerRange, -1.0f, 1.0f);
}

bool direksiyon_v1::HoldBrakes() const {
    return frenStatus && (CONTROL == 0 || CONTROL == 1);
}

int direksiyon_v1::ThrottleInput() const {
    if (frenStatus) return HoldBrakes() ? 0 : -1;
    const bool gas = gazStatus || (autoAccelerate && (CONTROL == 0 || CONTROL == 1));
    if (!gas) return 0;
    return gearStatus ? -1 : 1;
}

void direksiyon_v1::Register(eng::Registry& registry) {
    registry.Register<direksiyon_v1>("direksiyon_v1")
        .Static("instance", &direksiyon_v1::instance)
        .Field("direksiyon", &direksiyon_v1::direksiyon)
        .Field("direksiyonTexture", &direksiyon_v1::direksiyonTexture)
        .Field("gazSprite", &direksiyon_v1::gazSprite)
        .Field("frenSprite", &direksiyon_v1::frenSprite)
        .Field("frenGyro", &direksiyon_v1::frenGyro)
        .Field("vitesSprite", &direksiyon_v1::vitesSprite)
        .Field("LeftRightButtons", &direksiyon_v1::LeftRightButtons)
        .Field("direksiyonButton", &direksiyon_v1::direksiyonButton)
        .Field("gazNorm", &direksiyon_v1::gazNorm)
        .Field("gazClick", &direksiyon_v1::gazClick)
        .Field("frenNorm", &direksiyon_v1::frenNorm)
        .Field("frenClick", &direksiyon_v1::frenClick)
        .Field("vites_d", &direksiyon_v1::vites_d)
        .Field("vites_r", &direksiyon_v1::vites_r)
        .Field("kamera", &direksiyon_v1::kamera)
        .Field("CONTROL", &direksiyon_v1::CONTROL)
        .Field("difAngle", &direksiyon_v1::difAngle)
        .Field("gazStatus", &direksiyon_v1::gazStatus)
        .Field("frenStatus", &direksiyon_v1::frenStatus)
        .Field("gearStatus", &direksiyon_v1::gearStatus)
        .Field("gazStatus_temp", &direksiyon_v1::gazStatus_temp)
        .Field("frenStatus_temp", &direksiyon_v1::frenStatus_temp)
        .Field("TouchID", &direksiyon_v1::TouchID)
        .Field("firstAng", &direksiyon_v1::firstAng)
        .Field("sensitive", &direksiyon_v1::sensitive)
        .Field("tAngle", &direksiyon_v1::tAngle)
        .Field("touchOut", &direksiyon_v1::touchOut)
        .Field("backStep", &direksiyon_v1::backStep)
        .Field("sensWheel", &direksiyon_v1::sensWheel)
        .Field("g_steering", &direksiyon_v1::g_steering)
        .Field("LEFTRIGHT", &direksiyon_v1::LEFTRIGHT)
        .Field("steerRange", &direksiyon_v1::steerRange)
        .Field("tiltDeadZone", &direksiyon_v1::tiltDeadZone)
        .Field("wheelPixels", &direksiyon_v1::wheelPixels)
        .Field("autoAccelerate", &direksiyon_v1::autoAccelerate)
        .Op("ReStart", &direksiyon_v1::ReStart)
        .Op("OnClickVites", &direksiyon_v1::OnClickVites)
        .Op("InvokeCheckCamera", &direksiyon_v1::InvokeCheckCamera);
}
