#include "game/challenges/effects/car_components.h"

#include <algorithm>
#include <glm/common.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string>

#include "engine/core/world.h"
#include "engine/data/registry.h"
#include "engine/ui/ui_field_traits.h"
#include "engine/ui/widgets.h"
#include "game/common/scene_objects.h"

namespace {

constexpr float kLightPeriod = 2.0f;  // s between toggles of the lights
constexpr float kWheelSwing = 15.0f;  // degrees per unit of the sweep
constexpr float kWheelFollow = 2.5f;  // share of the way per second

void TurnToward(const eng::ObjectRef& part, const glm::vec3& eulers, float t) {
    eng::Transform& tr = part->transform();
    tr.localRotation = glm::slerp(tr.localRotation, eng::EulerToQuat(eulers), std::clamp(t, 0.0f, 1.0f));
}

}  // namespace

void CarComponents::Start() {
    blink = frontLightsOn = brakeEffectsOn = true;
    if (SpeedNeedle) SpeedEulers = SpeedNeedle->transform().localEulerAngles();
    if (RpmNeedle) RpmdEulers = RpmNeedle->transform().localEulerAngles();
    StartSequence(Blinking());
}

eng::Sequence CarComponents::Blinking() {
    for (;;) {
        co_await eng::WaitSeconds(kLightPeriod);
        frontLightsOn = !frontLightsOn;
        brakeEffectsOn = !brakeEffectsOn;
    }
}

void CarComponents::Update() {
    const float dt = static_cast<float>(world().time().deltaTime());
    if (blink) {
        game::Show(frontLightEffects, frontLightsOn);
        rotateNeedles += frontLightsOn ? dt : -dt;
        game::Show(brakeEffects, brakeEffectsOn);
    }
    MoveNeedle(SpeedNeedle, SpeedEulers, SpeedNeedleRotateRange, dt);
    MoveNeedle(RpmNeedle, RpmdEulers, RpmNeedleRotateRange, dt);
    if (steeringWheel) SwingWheels(dt);

    if (txtSpeed) game::SetLabel(txtSpeed, std::to_string(static_cast<int>(rotateNeedles * 100.0f)));
    if (txtRPM) game::SetLabel(txtRPM, std::to_string(static_cast<int>(rotateNeedles * 1000.0f)));
    if (sliderRPM)
        if (auto* slider = sliderRPM->GetComponent<eng::Slider>()) slider->value = rotateNeedles * 1000.0f;
}

void CarComponents::MoveNeedle(const eng::ObjectRef& needle, const glm::vec3& rest, const glm::vec2& range,
                               float dt) {
    if (!needle) return;
    const float target = glm::mix(range.x, range.y, rotateNeedles);
    const glm::vec3 now = needle->transform().localEulerAngles();
    const float t = std::clamp(dt * _NeedleSmoothing, 0.0f, 1.0f);
    needle->transform().SetLocalEulerAngles(glm::mix(now, glm::vec3(rest.x, rest.y, target), t));
}

void CarComponents::SwingWheels(float dt) {
    const float t = dt * kWheelFollow;
    const float swing = rotateNeedles * kWheelSwing;
    const glm::vec3 wheel = steeringWheel->transform().localEulerAngles();
    TurnToward(steeringWheel, glm::vec3(wheel.x, wheel.y, swing), t);
    if (!wheel_FL) return;
    const glm::vec3 fl = wheel_FL->transform().localEulerAngles();
    TurnToward(wheel_FL, glm::vec3(fl.x, -swing, fl.z), t);
    // The right front wheel steers with the left one.
    if (wheel_FR) TurnToward(wheel_FR, glm::vec3(fl.x, -swing, fl.z), t);
}

void CarComponents::Register(eng::Registry& registry) {
    registry.Register<CarComponents>("CarComponents")
        .Field("blink", &CarComponents::blink)
        .Field("frontLightsOn", &CarComponents::frontLightsOn)
        .Field("brakeEffectsOn", &CarComponents::brakeEffectsOn)
        .Field("brakeEffects", &CarComponents::brakeEffects)
        .Field("frontLightEffects", &CarComponents::frontLightEffects)
        .Field("reverseEffect", &CarComponents::reverseEffect)
        .Field("SpeedNeedle", &CarComponents::SpeedNeedle)
        .Field("RpmNeedle", &CarComponents::RpmNeedle)
        .Field("steeringWheel", &CarComponents::steeringWheel)
        .Field("wheel_FR", &CarComponents::wheel_FR)
        .Field("wheel_FL", &CarComponents::wheel_FL)
        .Field("SpeedNeedleRotateRange", &CarComponents::SpeedNeedleRotateRange)
        .Field("RpmNeedleRotateRange", &CarComponents::RpmNeedleRotateRange)
        .Field("SpeedEulers", &CarComponents::SpeedEulers)
        .Field("RpmdEulers", &CarComponents::RpmdEulers)
        .Field("_NeedleSmoothing", &CarComponents::_NeedleSmoothing)
        .Field("rotateNeedles", &CarComponents::rotateNeedles)
        .Field("txtSpeed", &CarComponents::txtSpeed)
        .Field("txtRPM", &CarComponents::txtRPM)
        .Field("sliderRPM", &CarComponents::sliderRPM);
}
