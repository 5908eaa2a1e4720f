/*
 * Spawns trucks in a headless Bullet world, sets the drive input's throttle and steering, steps
 * the world and measures how the body moved. The parameterised tests run once per truck, each with
 * a fresh fixture whose SetUp makes the scene and the input before the test adds its ground and
 * then its truck. Input values stay in force until they are changed, so a test sets the pedals
 * once and then only steps. The two plain tests build a new rig for each run and compare the runs.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "truck_world.h"

// Every truck of the fleet on a real Bullet world, driven through its own
// controller by the stand-in drive input, as a player would drive it.
namespace {

using truck_test::TruckRig;

// The file stem serves three times: as the test parameter, as the name given to Spawn and as the
// suffix of the test's name.
std::vector<std::string> FleetNames() {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(truck_test::AssetsDir() + "/trucks"))
        if (e.path().extension() == ".json") names.push_back(e.path().stem().string());
    // Directory iteration has no defined order; sorting keeps the test order the same on every
    // machine.
    std::sort(names.begin(), names.end());
    return names;
}

class TruckDrive : public ::testing::TestWithParam<std::string>, public TruckRig {
  protected:
    void SetUp() override {
        EmptyScene();
        input = &AddInput();
    }
    // Spawned on flat ground as the loader does, settled for a second.
    void SpawnOnFlat() {
        Flat();
        car = Spawn(GetParam());
        Seconds(1.0);
    }
    // Signed speed along the nose: negative in reverse, and a sideways slide adds nothing, unlike
    // Speed().
    float Forward() const { return glm::dot(Body(car).velocity(), car->transform().forward()); }
    // Full throttle until the truck runs at `speed`; false when it never gets there.
    bool RunUpTo(float speed, double within = 10.0) {
        input->Acceleration = 1.0f;
        // The limit counts 60 steps to a second, so the default 10 s is 600 steps. The speed is
        // read before each step, so a truck that is already fast enough takes none. The throttle
        // is still fully down on return.
        for (int i = 0; i < static_cast<int>(within * 60.0) && Forward() < speed; ++i)
            Steps(1);
        return Forward() >= speed;
    }

    eng::ObjectRef car;
    // Not owned: the component belongs to an object in the rig's world.
    DriveInput* input = nullptr;
};

TEST_P(TruckDrive, DroppedFromSpawnHeightItSettlesLevelAndStill) {
    Flat();
    car = Spawn(GetParam());  // at the loader's 1.5 m
    Seconds(2.0);
    EXPECT_TRUE(AllGrounded(car));
    EXPECT_LT(Tilt(car), 1.5f);
    EXPECT_LT(Speed(car), 0.05f);
    const glm::vec3 settled = car->transform().position();
    Seconds(2.0);
    // This catches a slow creep that the speed check lets through: 0.05 m/s for 2 s would be 0.1
    // m, five times what is allowed here.
    EXPECT_LT(glm::distance(car->transform().position(), settled), 0.02f);
    for (const auto& w : Controller(car).wheels)
        EXPECT_FALSE(w.wc->bottomedOut());
}

TEST_P(TruckDrive, ItsBrakesHoldItOnTwentyDegrees) {
    TiltedGround(20.0f);
    // The ground rises along +z, so its normal leans back towards -z: about (0, 0.94, -0.34). The
    // truck starts 0.3 m out along it, and the -20 degree turn about x lifts the nose to lie along
    // the slope.
    const glm::vec3 normal(0.0f, std::cos(glm::radians(20.0f)), -std::sin(glm::radians(20.0f)));
    car = Spawn(GetParam(), normal * 0.3f, glm::quat(glm::radians(glm::vec3(-20.0f, 0.0f, 0.0f))));
    Controller(car).GUILevelManager__OnPause();  // the pause holds it with the brakes alone
    Seconds(2.0);
    ASSERT_TRUE(AllGrounded(car));
    // Measured from here, after two seconds, so that the short drop and the settling don't count
    // as sliding.
    const glm::vec3 held = car->transform().position();
    Seconds(3.0);
    EXPECT_LT(glm::distance(car->transform().position(), held), 0.05f);
}

TEST_P(TruckDrive, FullThrottleReachesEightMetresASecondWithinFiveSeconds) {
    SpawnOnFlat();
    input->Acceleration = 1.0f;
    Seconds(5.0);
    EXPECT_GE(Forward(), 8.0f);
    EXPECT_LT(std::abs(car->transform().position().x), 1.5f) << "drives straight";
}

TEST_P(TruckDrive, ClimbsTheTwentyDegreeSlope) {
    Flat();
    Slope(20.0f, 10.0f, 80.0f);
    car = Spawn(GetParam());
    Seconds(1.0);
    input->Acceleration = 1.0f;
    float top = 0.0f;
    for (int i = 0; i < 20 * 60 && top < 20.0f; ++i) {
        Steps(1);
        // Keeps the highest point reached. 20 m up means about 58 m along the slope, since 20 /
        // sin(20°) = 58.5.
        top = std::max(top, car->transform().position().y);
    }
    EXPECT_GE(top, 20.0f) << "80 m of 20 degree slope rise 27 m";
}

TEST_P(TruckDrive, ReverseThrottleStopsItFromTenMetresASecond) {
    SpawnOnFlat();
    ASSERT_TRUE(RunUpTo(10.0f));
    const glm::vec3 from = car->transform().position();
    input->Acceleration = -1.0f;  // the brake pedal
    int steps = 0;
    // Ends as soon as the truck no longer rolls forward, before the same pedal can drive it far in
    // reverse. The cap of 600 steps ends the loop for a truck that never stops.
    while (Forward() > 0.0f && steps < 600) {
        Steps(1);
        ++steps;
    }
    const float distance = glm::distance(car->transform().position(), from);
    // From 10 m/s, v² / 2d puts the mean deceleration between 2.5 m/s² (20 m) and 25 m/s² (2 m).
    EXPECT_LT(distance, 20.0f);
    EXPECT_GT(distance, 2.0f) << "stops like a truck, not a wall";
    EXPECT_LT(Tilt(car), 10.0f);
}

TEST_P(TruckDrive, TurnsTheWayTheSteeringSaysWithoutRollingOver) {
    for (float side : {1.0f, -1.0f}) {
        SCOPED_TRACE(side > 0 ? "right" : "left");
        // Both turns share one world: the first truck is removed before the second is spawned at
        // the same place, while the ground is laid only in the first round.
        if (car) world.Destroy(*car);
        Steps(1);
        if (side > 0) Flat();
        car = Spawn(GetParam());
        Seconds(1.0);
        ASSERT_TRUE(RunUpTo(8.0f));
        input->Acceleration = 0.3f;
        input->Turns = side;
        float worst = 0.0f;
        for (int i = 0; i < 4 * 60; ++i) {
            Steps(1);
            worst = std::max(worst, Tilt(car));
            // Heading +z to start with; right is +x.
            if (i == 30) {
                // Multiplying by side lets one check serve both turns: heading x = -0.1 on the
                // left turn gives +0.1. It is read after about half a second, because a longer
                // turn could swing the nose round until x changes sign.
                EXPECT_GT(car->transform().forward().x * side, 0.05f);
            }
        }
        EXPECT_LT(worst, 25.0f);
        EXPECT_GT(car->transform().up().y, 0.9f);
        // The input outlives the truck. RunUpTo sets the throttle itself but not the steering, so
        // a leftover turn would bend the next run-up.
        input->Turns = 0.0f;
        input->Acceleration = 0.0f;
    }
}

INSTANTIATE_TEST_SUITE_P(Fleet, TruckDrive, ::testing::ValuesIn(FleetNames()),
                         [](const ::testing::TestParamInfo<std::string>& p) { return p.param; });

// Same inputs, same trajectory: two worlds driven alike end bit for bit alike.
TEST(TruckDeterminism, SameInputsGiveTheSameTrajectory) {
    // The rig is local, so each run starts from a new world and tears it down before the next
    // begins.
    auto run = [](std::vector<glm::vec3>& track) {
        TruckRig rig;
        rig.EmptyScene();
        DriveInput& in = rig.AddInput();
        rig.Flat();
        rig.Slope(15.0f, 40.0f);
        eng::ObjectRef car = rig.Spawn("Desert_Raider");
        for (int i = 0; i < 8 * 60; ++i) {
            in.Acceleration = i < 300 ? 1.0f : -0.5f;
            // Steering depends on the step number alone, never on a clock. One full swing takes
            // about 314 steps, so the 480 steps cover both directions.
            in.Turns = std::sin(static_cast<float>(i) * 0.02f);
            rig.Steps(1);
            if (i % 30 == 0) track.push_back(car->transform().position());
        }
    };
    std::vector<glm::vec3> a, b;
    run(a);
    run(b);
    // Must hold before the loop, which indexes b by a's length. Each track has 16 points, one for
    // every 30 of the 480 steps.
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i)
        EXPECT_EQ(a[i], b[i]) << i;
    EXPECT_GT(glm::distance(a.front(), a.back()), 10.0f) << "it went somewhere";
}

// Locked by the pause brakes from the same speed, a truck slides furthest on
// ice, then snow, gravel and ordinary ground.
TEST(TruckSurfaces, StoppingDistancesFollowTheGrip) {
    std::vector<float> distances;
    for (const char* preset : {"SurfaceIce", "SurfaceSnow", "SurfaceGravel", "SurfaceGeneric"}) {
        TruckRig rig;
        rig.EmptyScene();
        DriveInput& in = rig.AddInput();
        rig.Flat();
        eng::ObjectRef car = rig.Spawn("Jeep_03");
        CarController& cc = TruckRig::Controller(car);
        rig.Seconds(1.0);
        in.Acceleration = 1.0f;
        for (int i = 0; i < 600 && TruckRig::Speed(car) < 10.0f; ++i)
            rig.Steps(1);
        // The grip changes only after the run-up, so all four trucks gather speed on the same
        // surface and only the stop differs.
        for (auto& w : cc.wheels)
            w.wc->SetFrictionPreset(preset);
        const glm::vec3 from = car->transform().position();
        cc.GUILevelManager__OnPause();
        // A truck still sliding after 1200 steps is measured where it is by then.
        for (int i = 0; i < 1200 && TruckRig::Speed(car) > 0.05f; ++i)
            rig.Steps(1);
        distances.push_back(glm::distance(car->transform().position(), from));
    }
    EXPECT_GT(distances[0], distances[1]);
    EXPECT_GT(distances[1], distances[2]);
    EXPECT_GT(distances[2], distances[3]);
}

}  // namespace
