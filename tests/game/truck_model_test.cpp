#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/mesh_renderer.h"
#include "game/content/linkages.h"
#include "game/level/build/pose_animation.h"
#include "game/level/truck/driver_controller.h"
#include "truck_world.h"

namespace {

using truck_test::Fleet;
using truck_test::TruckWorld;

template <class T>
size_t CountIn(const eng::GameObject& root) {
    std::vector<T*> found;
    root.GetComponentsInChildren(found, true);
    return found.size();
}

// What later systems look up on a truck, by name, for every truck of the fleet.
TEST_F(TruckWorld, EveryTruckCarriesThePartsOtherSystemsLookFor) {
    EmptyScene();
    for (const TruckData& t : Fleet()) {
        SCOPED_TRACE(t.name);
        eng::ObjectRef car = Spawn(t.name, glm::vec3(0, 50, 0));
        ASSERT_TRUE(car);
        EXPECT_EQ(car->name, t.name);
        ASSERT_NE(car->GetComponent<eng::Rigidbody>(), nullptr);
        EXPECT_FLOAT_EQ(Body(car).mass, t.mass);

        CarController& cc = Controller(car);
        EXPECT_TRUE(cc.vehicleIsActive);
        EXPECT_FLOAT_EQ(cc.maxMotorTorque, t.maxMotorTorque);
        EXPECT_FLOAT_EQ(cc.maxBrakeTorque, t.maxBrakeTorque);
        EXPECT_FLOAT_EQ(cc.antiRollBarForce, t.antiRollBarForce);
        ASSERT_EQ(cc.wheels.size(), static_cast<size_t>(t.wheelCount()));
        for (size_t i = 0; i < cc.wheels.size(); ++i) {
            const auto& w = cc.wheels[i];
            ASSERT_TRUE(w.wc) << i;
            const glm::vec3 local = w.wc->transform().localPosition;
            EXPECT_EQ(local.x < 0.0f, i % 2 == 0) << "entries run left, right per axle: " << i;
            if (i >= 2) {
                EXPECT_LT(local.z, cc.wheels[i - 2].wc->transform().localPosition.z) << "front axle first";
            }
            EXPECT_EQ(w.steer, t.axles[i / 2].steer) << i;
            EXPECT_EQ(w.power, t.axles[i / 2].power) << i;
            EXPECT_FLOAT_EQ(w.wc->radius, t.wheelRadius);
            ASSERT_TRUE(w.wc->visualWheel) << i;
            for (const char* hidden : {"ChainTyre", "MudTyre"}) {
                eng::GameObject* part = w.wc->visualWheel->FindChild(hidden);
                ASSERT_NE(part, nullptr) << hidden;
                EXPECT_FALSE(part->activeSelf()) << hidden;
            }
            EXPECT_NE(w.wc->visualWheel->FindChild("Tyre"), nullptr);
        }

        for (const char* name : {"COLL", "Wheels", "CAR_BONNET", "COM", "WinchPoint", "TowPoint", "Body"})
            EXPECT_NE(car->FindChild(name), nullptr) << name;
        EXPECT_GE(CountIn<eng::BoxCollider>(*car->FindChild("COLL")), 1u);
        EXPECT_EQ(CountIn<eng::WheelCollider>(*car->FindChild("Wheels")), cc.wheels.size());

        auto* driver = car->GetComponentInChildren<DriverController>(true);
        ASSERT_NE(driver, nullptr);
        ASSERT_TRUE(driver->Driver_Main && driver->Neck_Bone);
        auto* pose = driver->Driver_Main->GetComponent<PoseAnimation>();
        ASSERT_NE(pose, nullptr);
        EXPECT_EQ(pose->clip, "Steer");

        EXPECT_EQ(CountIn<SuspensionSystem>(*car), cc.wheels.size());
        EXPECT_EQ(CountIn<Differential>(*car), t.axles.size());
        EXPECT_EQ(CountIn<CenterDifferential>(*car), t.axles.size() - 1);
        EXPECT_GE(CountIn<eng::MeshRenderer>(*car->FindChild("Body")), 8u);
        world.Destroy(*car);
        Steps(1);
    }
}

// The driver's hands hold the "Steer" pose at 0.35 straight ahead, 0 at full
// right and 0.7 at full left, read from the scene's input manager.
TEST_F(TruckWorld, TheDriverFigureFollowsTheInputManagersSlowSteering) {
    EmptyScene("Game");
    DriveInput& input = AddInput();
    eng::ObjectRef car = Spawn("Jeep_03", glm::vec3(0, 50, 0));
    auto* driver = car->GetComponentInChildren<DriverController>(true);
    auto* pose = driver->Driver_Main->GetComponent<PoseAnimation>();
    const std::vector<std::pair<float, float>> cases = {
        {0.0f, 0.35f}, {1.05f, 0.0f}, {-1.0f, 0.7f}, {0.5f, 0.175f}};
    for (const auto& [anim, time] : cases) {
        input.driveranim = anim;
        input.Turns = anim;  // the ramp moves driveranim toward Turns; hold it there
        input.animStep = 0.0f;
        Steps(1);
        EXPECT_NEAR(pose->normalizedTime, time, 1e-5f) << anim;
    }
}

TEST_F(TruckWorld, LinkagesSpanTheirPoints) {
    EmptyScene();
    eng::ObjectRef car = Spawn("Bison_6x6", glm::vec3(0, 50, 0));
    Steps(1);
    std::vector<Differential*> axles;
    car->GetComponentsInChildren(axles);
    ASSERT_EQ(axles.size(), 3u);
    for (Differential* d : axles) {
        const glm::vec3 l = d->LEFT->transform().position(), r = d->RIGHT->transform().position();
        const float span = glm::distance(l, r);
        EXPECT_NEAR(d->SPRING->transform().localScale.x, span / kLinkageModelLength, 1e-4f);
        EXPECT_NEAR(glm::distance(d->CENTER->transform().position(), (l + r) * 0.5f), 0.0f, 1e-3f);
        EXPECT_NEAR(glm::dot(d->transform().forward(), glm::normalize(r - l)), 1.0f, 1e-4f);
    }
    std::vector<CenterDifferential*> shafts;
    car->GetComponentsInChildren(shafts);
    ASSERT_EQ(shafts.size(), 2u);
    for (CenterDifferential* c : shafts) {
        const glm::vec3 a = c->CENTER->transform().position(), b = c->DIFF->transform().position();
        EXPECT_NEAR(c->SHAFT->transform().localScale.z, glm::distance(a, b) / kLinkageModelLength, 1e-3f);
        EXPECT_NEAR(glm::dot(c->transform().forward(), glm::normalize(b - a)), 1.0f, 1e-3f);
    }
    std::vector<SuspensionSystem*> springs;
    car->GetComponentsInChildren(springs);
    for (SuspensionSystem* s : springs) {
        const float d = glm::distance(s->UP->transform().position(), s->DOWN->transform().position());
        EXPECT_NEAR(s->SPRING->transform().localScale.y, d / kLinkageModelLength, 1e-4f);
    }
}

}  // namespace
