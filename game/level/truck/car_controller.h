#pragma once

#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/data/field_traits.h"

namespace eng {
class Registry;
class Rigidbody;
class WheelCollider;
}  // namespace eng

// Drives a truck's wheels: each physics step it reads throttle and steering
// from the scene's input manager and sets motor torque, brake torque and
// steering angle on every wheel, then an anti-roll force across each axle.
// While the game is paused or the level is over the brakes hold the truck.
class CarController : public eng::Component {
  public:
    struct _Wheel {
        std::shared_ptr<eng::WheelCollider> wc;
        bool steer = false;
        bool power = false;
    };

    bool vehicleIsActive = false;
    // In left/right pairs: entries 0 and 1 are one axle, 2 and 3 the next, ...
    std::vector<_Wheel> wheels;
    // How the wheel list is written in data files: `wheels` lists the wheel
    // components, these two the flags of the entry at the same index. They are
    // folded into `wheels` when the controller wakes.
    std::vector<bool> wheelSteer;
    std::vector<bool> wheelPower;

    float xAxis = 0.0f;     // steering of this step
    float yAxis = 0.0f;     // throttle of this step
    bool hold = false;      // brakes on, no drive, this step (the touch panel's stop)
    float velocity = 0.0f;  // forward speed in the truck's frame, m/s
    float maxSteeringAngle = 35.0f;
    float minSteeringAngle = 20.0f;
    float maxMotorTorque = 0.0f;  // per powered wheel at full throttle
    float maxBrakeTorque = 0.0f;
    float antiRollBarForce = 0.0f;
    float carRpm = 0.0f;
    float wheelRpm = 0.0f;
    bool onfinish = false;
    bool onpause = false;

    void Awake() override;
    void OnEnable() override;
    void FixedUpdate() override;

    void Active(bool state) { vehicleIsActive = state; }
    void OnMotorValueChanged(float v) { maxMotorTorque = v; }
    void OnBrakeValueChanged(float a) { maxBrakeTorque = a; }

    // Handlers of the level's events (pause and continue of the level menu and
    // of the race course, the finish line, the end of the missions).
    void GUILevelManager__OnPause() { onpause = true; }
    void GUILevelManager__OnContunie() { onpause = false; }
    void RacecourseMode__OnPause() { onpause = true; }
    void RacecourseMode__OnContunie() { onpause = false; }
    void FinishDedect__OnFinishLine();
    void MissionGUI__OnEndMissions() { onfinish = true; }

    // Steering angle for a forward speed: maxSteeringAngle at standstill down
    // to minSteeringAngle from 20 m/s, times the input.
    float SteeringAngle(float speed, float input) const;

    static void Register(eng::Registry& registry);

  private:
    // `menu`: the showroom truck, which creeps on its own whatever the input.
    void ReadInput(bool menu);
    void HoldWithBrakes();
    void Drive(eng::Rigidbody* body, bool menu);
    void AntiRoll();
    eng::Rigidbody* Body() const;
};

// A wheel entry reads and writes as its wheel component (`@CarController.wheels[0].rpm`
// in scripts); the flags keep their value when the component is replaced.
namespace eng {
template <>
struct FieldTraits<CarController::_Wheel> {
    static KindInfo Info();
    static Value Get(const CarController::_Wheel& w);
    static bool Set(const Value& v, CarController::_Wheel& out, std::string& err);
};
template <>
struct FieldTraits<std::vector<CarController::_Wheel>> {
    static KindInfo Info();
    static Value Get(const std::vector<CarController::_Wheel>& v);
    static bool Set(const Value& v, std::vector<CarController::_Wheel>& out, std::string& err);
};
}  // namespace eng
