#include "game/level/truck/car_controller.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/data/registry.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/wheel_collider.h"
#include "game/level/truck/drive_input_source.h"
#include "game/level/truck/truck_events.h"
#include "game/state/scene_names.h"

namespace {

constexpr float kPauseBrakeFactor = 100.0f;
constexpr float kMenuDemoTorque = 300.0f;  // the showroom truck creeps forward on its turntable
constexpr float kRollBackThrottle = 0.1f;

// The level's events, joined while enabled: the result screen's pause and
// continue, the finish line, and later the race course's pause and continue
// and the end of the missions. The connections end with the enabling.
void JoinLevelEvents(CarController& car) {
    using namespace truck_events;
    car.ListenWhileEnabled(levelPause.Connect(&car, &CarController::GUILevelManager__OnPause));
    car.ListenWhileEnabled(levelContinue.Connect(&car, &CarController::GUILevelManager__OnContunie));
    car.ListenWhileEnabled(finished.Connect(&car, &CarController::FinishDedect__OnFinishLine));
    car.ListenWhileEnabled(racePause.Connect(&car, &CarController::RacecourseMode__OnPause));
    car.ListenWhileEnabled(raceContinue.Connect(&car, &CarController::RacecourseMode__OnContunie));
    car.ListenWhileEnabled(missionsEnded.Connect(&car, &CarController::MissionGUI__OnEndMissions));
}

}  // namespace

namespace eng {

KindInfo FieldTraits<CarController::_Wheel>::Info() {
    return {Kind::ComponentRef, typeid(WheelCollider), nullptr};
}
Value FieldTraits<CarController::_Wheel>::Get(const CarController::_Wheel& w) {
    return Value(std::static_pointer_cast<Component>(w.wc));
}
bool FieldTraits<CarController::_Wheel>::Set(const Value& v, CarController::_Wheel& out, std::string& err) {
    return FieldTraits<std::shared_ptr<WheelCollider>>::Set(v, out.wc, err);
}

KindInfo FieldTraits<std::vector<CarController::_Wheel>>::Info() {
    return {Kind::List, typeid(void), std::make_shared<KindInfo>(FieldTraits<CarController::_Wheel>::Info())};
}
Value FieldTraits<std::vector<CarController::_Wheel>>::Get(const std::vector<CarController::_Wheel>& v) {
    Value::List l;
    for (const auto& w : v)
        l.push_back(FieldTraits<CarController::_Wheel>::Get(w));
    return Value(std::move(l));
}
bool FieldTraits<std::vector<CarController::_Wheel>>::Set(const Value& v,
                                                          std::vector<CarController::_Wheel>& out,
                                                          std::string& err) {
    if (!v.IsList()) return err = "expects a list, got " + v.ToString(), false;
    std::vector<CarController::_Wheel> tmp = out;
    tmp.resize(v.AsList().size());
    for (size_t i = 0; i < tmp.size(); ++i)
        if (!FieldTraits<CarController::_Wheel>::Set(v.AsList()[i], tmp[i], err))
            return err = "[" + std::to_string(i) + "] " + err, false;
    out = std::move(tmp);
    return true;
}

}  // namespace eng

void CarController::Awake() {
    for (size_t i = 0; i < wheels.size(); ++i) {
        if (i < wheelSteer.size()) wheels[i].steer = wheelSteer[i];
        if (i < wheelPower.size()) wheels[i].power = wheelPower[i];
    }
}

void CarController::OnEnable() {
    JoinLevelEvents(*this);
}

void CarController::FinishDedect__OnFinishLine() {
    onfinish = true;
    eng::log::Info("Car Finish");
}

eng::Rigidbody* CarController::Body() const {
    for (const auto& w : wheels)
        if (w.wc)
            if (eng::Rigidbody* rb = w.wc->attachedRigidbody()) return rb;
    return gameObject().GetComponent<eng::Rigidbody>();
}

float CarController::SteeringAngle(float speed, float input) const {
    const float t = std::clamp(std::abs(speed) * 0.05f, 0.0f, 1.0f);
    return (maxSteeringAngle + (minSteeringAngle - maxSteeringAngle) * t) * input;
}

void CarController::ReadInput(bool menu) {
    // A scene with neither input manager drives nothing rather than reading
    // a manager that is not there.
    hold = false;
    if (const DriveInputSource* hud = FindDriveInput(world(), "Input")) {
        xAxis = hud->InputTurns();
        yAxis = hud->InputAcceleration();
        hold = hud->InputHold();
    } else if (menu) {
        xAxis = 0.0f;
        yAxis = 0.2f;
    } else if (const DriveInputSource* training = FindDriveInput(world(), "TrainingInput")) {
        xAxis = training->InputTurns();
        yAxis = training->InputAcceleration();
    } else {
        xAxis = 0.0f;
        yAxis = 0.0f;
    }
}

void CarController::HoldWithBrakes() {
    for (auto& w : wheels)
        if (w.wc) w.wc->brakeTorque = kPauseBrakeFactor * maxBrakeTorque;
}

void CarController::Drive(eng::Rigidbody* body, bool menu) {
    velocity = body ? glm::dot(body->velocity(), transform().forward()) : 0.0f;
    for (auto& w : wheels) {
        if (!w.wc) continue;
        w.wc->brakeTorque = 0.0f;
        if (!(velocity >= 0.0f) && yAxis > kRollBackThrottle) w.wc->brakeTorque = maxBrakeTorque;
        if (w.power) w.wc->motorTorque = yAxis * maxMotorTorque;
        if (hold) {
            w.wc->motorTorque = 0.0f;
            w.wc->brakeTorque = maxBrakeTorque;
        }
        if (w.steer) w.wc->steerAngle = SteeringAngle(velocity, xAxis);
        if (menu) {
            w.wc->brakeTorque = 0.0f;
            w.wc->motorTorque = kMenuDemoTorque;
        }
    }

    float sum = 0.0f;
    int grounded = 0;
    eng::WheelHit hit;
    for (auto& w : wheels)
        if (w.wc && w.wc->GetGroundHit(hit)) {
            sum += w.wc->rpm();
            ++grounded;
        }
    const float dt = static_cast<float>(world().time().fixedDeltaTime());
    if (grounded > 0)
        wheelRpm = sum / static_cast<float>(grounded);
    else  // airborne: the figure decays from the last engine speed
        wheelRpm = carRpm + (0.0f - carRpm) * std::clamp(dt * 1.5f, 0.0f, 1.0f);
    carRpm = (body ? glm::length(body->velocity()) : 0.0f) * 100.0f + wheelRpm * 0.25f;
}

void CarController::AntiRoll() {
    eng::WheelHit hit;
    for (size_t i = 0; i + 1 < wheels.size(); i += 2) {
        eng::WheelCollider* a = wheels[i].wc.get();
        eng::WheelCollider* b = wheels[i + 1].wc.get();
        if (!a || !b) continue;
        if (a->overExtended() || a->bottomedOut() || b->overExtended() || b->bottomedOut()) continue;
        const float f = (a->springTravel() - b->springTravel()) * antiRollBarForce;
        if (a->GetGroundHit(hit))
            if (eng::Rigidbody* rb = a->attachedRigidbody())
                rb->AddForceAtPosition(a->transform().up() * -f, a->transform().position());
        if (b->GetGroundHit(hit))
            if (eng::Rigidbody* rb = b->attachedRigidbody())
                rb->AddForceAtPosition(b->transform().up() * f, b->transform().position());
    }
}

void CarController::FixedUpdate() {
    // Compared once a step: both the input and the wheels depend on it.
    const bool menu = world().activeSceneName() == scenes::Main;
    ReadInput(menu);
    if (onpause || onfinish) {
        HoldWithBrakes();  // motor torques keep their last values
        return;
    }
    if (vehicleIsActive) Drive(Body(), menu);
    AntiRoll();
}

void CarController::Register(eng::Registry& registry) {
    registry.Register<CarController>("CarController")
        .Field("vehicleIsActive", &CarController::vehicleIsActive)
        .Field("wheels", &CarController::wheels)
        .Field("wheelSteer", &CarController::wheelSteer)
        .Field("wheelPower", &CarController::wheelPower)
        .Field("xAxis", &CarController::xAxis)
        .Field("yAxis", &CarController::yAxis)
        .Field("velocity", &CarController::velocity)
        .Field("hold", &CarController::hold)
        .Field("maxSteeringAngle", &CarController::maxSteeringAngle)
        .Field("minSteeringAngle", &CarController::minSteeringAngle)
        .Field("maxMotorTorque", &CarController::maxMotorTorque)
        .Field("maxBrakeTorque", &CarController::maxBrakeTorque)
        .Field("antiRollBarForce", &CarController::antiRollBarForce)
        .Field("carRpm", &CarController::carRpm)
        .Field("wheelRpm", &CarController::wheelRpm)
        .Field("onfinish", &CarController::onfinish)
        .Field("onpause", &CarController::onpause)
        .Op("Active", &CarController::Active)
        .Op("OnMotorValueChanged", &CarController::OnMotorValueChanged)
        .Op("OnBrakeValueChanged", &CarController::OnBrakeValueChanged)
        .Op("GUILevelManager__OnPause", &CarController::GUILevelManager__OnPause)
        .Op("GUILevelManager__OnContunie", &CarController::GUILevelManager__OnContunie)
        .Op("RacecourseMode__OnPause", &CarController::RacecourseMode__OnPause)
        .Op("RacecourseMode__OnContunie", &CarController::RacecourseMode__OnContunie)
        .Op("FinishDedect__OnFinishLine", &CarController::FinishDedect__OnFinishLine)
        .Op("MissionGUI__OnEndMissions", &CarController::MissionGUI__OnEndMissions);
}
