#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "game/level/flow/gui_level_manager.h"
#include "game/level/flow/start_finish_lines.h"
#include "truck_world.h"

namespace {

using truck_test::TruckWorld;

// One driving step of the controller, run by hand on a truck hanging in the
// air (no physics step in between), so every wheel value read back is what
// the step set.
class CarStep : public TruckWorld {
  protected:
    void Setup(const std::string& scene, bool withInput = true) {
        EmptyScene(scene);
        if (withInput) input = &AddInput();
        car = Spawn("Jeep_03", glm::vec3(0, 100, 0));
        physics.Sync();
        cc = &Controller(car);
    }
    void Step(float forwardSpeed, float throttle, float steer) {
        Body(car).SetVelocity(car->transform().forward() * forwardSpeed);
        if (input) {
            input->Acceleration = throttle;
            input->Turns = steer;
        }
        cc->FixedUpdate();
    }
    eng::ObjectRef car;
    CarController* cc = nullptr;
    DriveInput* input = nullptr;
};

TEST_F(CarStep, TorqueBrakeAndSteeringFollowSpeedAndInput) {
    Setup("TruckTest");
    const float motor = cc->maxMotorTorque, brake = cc->maxBrakeTorque;
    struct Case {
        float speed, throttle, steer;
        float poweredMotor, brake, steerAngle;
    };
    const std::vector<Case> cases = {
        {0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 35.0f},            // full lock at standstill
        {10.0f, 0.0f, 1.0f, 0.0f, 0.0f, 27.5f},           // halfway at 10 m/s
        {30.0f, 0.0f, 1.0f, 0.0f, 0.0f, 20.0f},           // and no less from 20 m/s on
        {30.0f, 0.0f, -0.5f, 0.0f, 0.0f, -10.0f},         // left is negative
        {-10.0f, 0.0f, 1.0f, 0.0f, 0.0f, 27.5f},          // the speed's size counts, not its sign
        {-1.0f, 0.5f, 0.0f, 0.5f * motor, brake, 0.0f},   // rolling back while asking forward
        {-1.0f, 0.05f, 0.0f, 0.05f * motor, 0.0f, 0.0f},  // too little throttle to brake
        {-1.0f, 0.1f, 0.0f, 0.1f * motor, 0.0f, 0.0f},    // "above 0.1" is strict
        {5.0f, -1.0f, 0.0f, -motor, 0.0f, 0.0f},          // reverse throttle is the brake pedal
        {0.0f, 1.0f, 0.0f, motor, 0.0f, 0.0f},            // standing counts as forward
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "speed " << c.speed << " throttle " << c.throttle << " steer " << c.steer);
        Step(c.speed, c.throttle, c.steer);
        EXPECT_NEAR(cc->velocity, c.speed, 1e-3f);
        for (const auto& w : cc->wheels) {
            EXPECT_FLOAT_EQ(w.wc->brakeTorque, c.brake);
            if (w.power) {
                EXPECT_FLOAT_EQ(w.wc->motorTorque, c.poweredMotor);
            }
            EXPECT_NEAR(w.wc->steerAngle, w.steer ? c.steerAngle : 0.0f, 1e-4f);
        }
    }
}

TEST_F(CarStep, PauseAndFinishHoldTheTruckWithHundredfoldBrakes) {
    Setup("TruckTest");
    const float hold = 100.0f * cc->maxBrakeTorque;
    Step(3.0f, 0.7f, 0.0f);
    const float motor = cc->wheels[0].wc->motorTorque;

    cc->GUILevelManager__OnPause();
    Step(3.0f, -1.0f, 0.0f);
    for (const auto& w : cc->wheels) {
        EXPECT_FLOAT_EQ(w.wc->brakeTorque, hold);
        if (w.power) {
            EXPECT_FLOAT_EQ(w.wc->motorTorque, motor) << "motor torques keep their last values";
        }
    }
    cc->GUILevelManager__OnContunie();
    Step(3.0f, 0.2f, 0.0f);
    for (const auto& w : cc->wheels)
        EXPECT_FLOAT_EQ(w.wc->brakeTorque, 0.0f);

    cc->RacecourseMode__OnPause();
    Step(3.0f, 0.2f, 0.0f);
    EXPECT_FLOAT_EQ(cc->wheels[1].wc->brakeTorque, hold);
    cc->RacecourseMode__OnContunie();

    eng::log::Capture log;
    cc->FinishDedect__OnFinishLine();
    EXPECT_TRUE(log.Contains("Car Finish"));
    cc->GUILevelManager__OnPause();
    cc->GUILevelManager__OnContunie();  // does not release a finished truck
    Step(3.0f, 1.0f, 0.0f);
    for (const auto& w : cc->wheels)
        EXPECT_FLOAT_EQ(w.wc->brakeTorque, hold);
}

// The controller hears the level's pause, continue and finish while enabled,
// raised by their owners: the result screen's buttons and the finish line.
TEST_F(CarStep, LevelEventsReachTheControllerWhileItIsEnabled) {
    Setup("TruckTest");
    auto result = world.CreateObject("Result")->AddComponent<GUILevelManager>();
    result->Click_Pause();
    EXPECT_TRUE(cc->onpause);
    result->Click_Contunie();
    EXPECT_FALSE(cc->onpause);
    cc->SetEnabled(false);
    result->Click_Pause();
    EXPECT_FALSE(cc->onpause) << "a disabled controller has left the events";
    cc->SetEnabled(true);
    cc->SetEnabled(true);
    EXPECT_EQ(GUILevelManager::OnPause.size(), 1u) << "one connection per enabling";
    eng::GameObject* body = car->FindChild("COLL");
    ASSERT_NE(body, nullptr);
    auto finish = std::make_shared<FinishDedect>();
    finish->mask = 1 << body->layer;
    world.CreateObject("Finish")->AddComponent(finish);
    finish->OnTriggerEnter(*body->GetComponent<eng::Collider>());
    EXPECT_TRUE(cc->onfinish);
    world.Destroy(result->gameObject());
    world.Destroy(*car);
    Steps(1);
    EXPECT_EQ(GUILevelManager::OnPause.size() + FinishDedect::OnFinishLine.size(), 0u)
        << "a destroyed truck leaves no listener behind";
}

TEST_F(CarStep, TheMenuShowroomCreepsOnEveryWheelWithoutSteering) {
    Setup("Main", /*withInput=*/false);
    Step(-2.0f, 0.0f, 0.0f);
    EXPECT_FLOAT_EQ(cc->yAxis, 0.2f);
    EXPECT_FLOAT_EQ(cc->xAxis, 0.0f);
    for (const auto& w : cc->wheels) {
        EXPECT_FLOAT_EQ(w.wc->motorTorque, 300.0f) << "powered or not";
        EXPECT_FLOAT_EQ(w.wc->brakeTorque, 0.0f) << "even rolling back";
        EXPECT_FLOAT_EQ(w.wc->steerAngle, 0.0f);
    }
}

TEST_F(CarStep, TheTrainingInputDrivesWhenThereIsNoHud) {
    Setup("New Tuning", /*withInput=*/false);
    DriveInput& training = AddInput("TrainingInput");
    training.Acceleration = 0.4f;
    training.Turns = -1.0f;
    Step(0.0f, 0.0f, 0.0f);
    EXPECT_FLOAT_EQ(cc->yAxis, 0.4f);
    EXPECT_NEAR(cc->wheels[0].wc->steerAngle, -35.0f, 1e-4f);

    // With the HUD present it wins.
    DriveInput& hud = AddInput();
    hud.Acceleration = -0.3f;
    Step(0.0f, 0.0f, 0.0f);
    EXPECT_FLOAT_EQ(cc->yAxis, -0.3f);
}

TEST_F(CarStep, AnInactiveControllerStillDoesNotDrive) {
    Setup("TruckTest");
    cc->Active(false);
    Step(0.0f, 1.0f, 1.0f);
    for (const auto& w : cc->wheels) {
        EXPECT_FLOAT_EQ(w.wc->motorTorque, 0.0f);
        EXPECT_FLOAT_EQ(w.wc->steerAngle, 0.0f);
    }
    cc->OnMotorValueChanged(1234.0f);
    cc->OnBrakeValueChanged(55.0f);
    EXPECT_FLOAT_EQ(cc->maxMotorTorque, 1234.0f);
    EXPECT_FLOAT_EQ(cc->maxBrakeTorque, 55.0f);
}

// The engine figures come from the wheels that touch the ground; in the air
// the wheel figure decays from the last engine figure.
TEST_F(TruckWorld, EngineFiguresFollowTheGroundedWheels) {
    EmptyScene();
    Flat();
    DriveInput& input = AddInput();
    eng::ObjectRef car = Spawn("Jeep_03");
    CarController& cc = Controller(car);
    Seconds(1.5);
    input.Acceleration = 0.6f;
    Seconds(2.0);
    ASSERT_TRUE(AllGrounded(car));
    cc.FixedUpdate();
    float sum = 0.0f;
    for (const auto& w : cc.wheels)
        sum += w.wc->rpm();
    const float mean = sum / static_cast<float>(cc.wheels.size());
    EXPECT_GT(mean, 50.0f);
    EXPECT_NEAR(cc.wheelRpm, mean, 1e-3f);
    EXPECT_NEAR(cc.carRpm, Speed(car) * 100.0f + mean * 0.25f, 1e-2f);

    // Lifted off the ground: no wheel reports a hit.
    Body(car).SetPosition(car->transform().position() + glm::vec3(0, 50, 0));
    physics.Sync();
    Steps(1);
    ASSERT_FALSE(cc.wheels[0].wc->isGrounded());
    cc.carRpm = 1000.0f;
    cc.FixedUpdate();
    const float dt = static_cast<float>(world.time().fixedDeltaTime());
    EXPECT_NEAR(cc.wheelRpm, 1000.0f * (1.0f - 1.5f * dt), 1e-2f);
    EXPECT_NEAR(cc.carRpm, Speed(car) * 100.0f + cc.wheelRpm * 0.25f, 1e-2f);
}

// Across each axle the bar pushes the more extended side down and the other
// up, at the wheels' own positions, and only through wheels on the ground.
TEST_F(TruckWorld, TheAntiRollBarActsAcrossEachGroundedPair) {
    EmptyScene();
    // Ground tilted sideways, so each axle's springs stand at different travels.
    AddStaticBox(world, nullptr, "Camber", "Untagged", glm::vec3(0, -0.5f, 0), glm::vec3(40, 1, 40),
                 glm::vec3(0, 0, 6.0f), glm::vec4(1));
    eng::ObjectRef car = Spawn("Jeep_03");
    CarController& cc = Controller(car);
    cc.GUILevelManager__OnPause();  // braked, so it stands still on the camber
    Seconds(2.0);
    cc.GUILevelManager__OnContunie();
    cc.Active(false);  // only the bar acts
    ASSERT_TRUE(AllGrounded(car));

    eng::Rigidbody& body = Body(car);
    body.pendingForce = glm::vec3(0.0f);
    body.pendingTorque = glm::vec3(0.0f);
    glm::vec3 force(0.0f), torque(0.0f);
    const glm::vec3 com = body.worldCenterOfMass();
    for (size_t i = 0; i < cc.wheels.size(); i += 2) {
        eng::WheelCollider& a = *cc.wheels[i].wc;
        eng::WheelCollider& b = *cc.wheels[i + 1].wc;
        ASSERT_FALSE(a.bottomedOut() || b.bottomedOut() || a.overExtended() || b.overExtended());
        const float f = (a.springTravel() - b.springTravel()) * cc.antiRollBarForce;
        EXPECT_GT(std::abs(f), 1.0f) << "the camber must load the pair unevenly";
        const glm::vec3 fa = a.transform().up() * -f, fb = b.transform().up() * f;
        force += fa + fb;
        torque +=
            glm::cross(a.transform().position() - com, fa) + glm::cross(b.transform().position() - com, fb);
    }
    cc.FixedUpdate();
    EXPECT_NEAR(glm::distance(body.pendingForce, force), 0.0f, 1e-2f);
    EXPECT_NEAR(glm::distance(body.pendingTorque, torque), 0.0f, 1e-2f * (1.0f + glm::length(torque)));
    EXPECT_GT(glm::length(torque), 10.0f);
}

}  // namespace
