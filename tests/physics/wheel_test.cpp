/*
 * Drives a four-wheeled truck through drops, slopes, turns and stops, and compares its motion with
 * what the forces should give. Most tests let the truck settle first, then set motor, brake or
 * steering, advance the simulation and read the pose, the speed or single wheels. Tests that
 * repeat a run build a fresh PhysicsScene each time, so nothing carries over, while the others use
 * the fixture's scene. Limits are mostly loose bounds, except in the determinism test, which
 * demands exact equality.
 */
#include <cmath>

#include "tests/physics/physics_fixture.h"

namespace eng::test {
namespace {

class WheelTest : public PhysicsTest {};

// Light and heavy trucks alike: dropped from 1.5 m they settle within 2 s on
// all wheels, level, and then stand still with the weight shared out.
TEST_F(WheelTest, DroppedTruckSettlesLevelAndStandsStill) {
    for (const float mass : {1500.0f, 2000.0f, 4000.0f}) {
        SCOPED_TRACE(mass);
        PhysicsScene s;
        s.Ground();
        Truck t = s.MakeTruck({0, 1.5f, 0}, 0.0f, 0.0f, mass);
        s.Seconds(2.0f);
        EXPECT_TRUE(t.allGrounded());
        EXPECT_GT(t.root->transform().up().y, 0.999f);
        const glm::vec3 settled = t.root->transform().position();
        s.Seconds(3.0f);
        EXPECT_LT(glm::distance(t.root->transform().position(), settled), 0.002f);
        EXPECT_LT(glm::length(t.rb->velocity()), 1e-3f);
        for (auto* w : t.wheels) {
            // Travel is 1 for a wheel hanging in the air, as GroundTagReachesTheHook checks, so
            // lower values mean a more compressed spring.
            EXPECT_GT(w->springTravel(), 0.2f);  // sagging, not bottomed out
            EXPECT_LT(w->springTravel(), 0.8f);
            EXPECT_FALSE(w->bottomedOut());
            WheelHit hit;
            ASSERT_TRUE(w->GetGroundHit(hit));
            // Each wheel should carry a quarter of the weight: for 2000 kg that is 4905 N, give or
            // take 100 N.
            EXPECT_NEAR(hit.force, mass * 9.81f / 4.0f, mass * 0.05f);
        }
    }
}

// Holding still on 20° needs a friction coefficient of at least tan 20°, about 0.36, so this tests
// the tyres' grip at rest as well as the brakes.
TEST_F(WheelTest, BrakesHoldOnTwentyDegrees) {
    Box("Slope", {0, 0, 0}, {30, 1, 60}, -20.0f);
    // On the slope's middle, turned with it, nose uphill.
    Truck t = MakeTruck({0, 1.9f, 0}, 0.0f, -20.0f);
    t.Brake(3000.0f);
    Seconds(3.0f);
    ASSERT_TRUE(t.allGrounded());
    // Taken after three seconds, so the drop and the settling of the springs don't count as creep.
    const glm::vec3 held = t.root->transform().position();
    Seconds(5.0f);
    EXPECT_LT(glm::distance(t.root->transform().position(), held), 0.02f);

    // Without brakes it rolls down.
    t.Brake(0.0f);
    Seconds(2.0f);
    // The slope falls towards -z. Free rolling at g · sin 20°, about 3.4 m/s², would cover over 6
    // m in 2 s, so 1 m leaves room for losses.
    EXPECT_LT(t.root->transform().position().z, held.z - 1.0f);
}

TEST_F(WheelTest, HeavyTruckReachesSpeed) {
    Ground();
    Truck t = MakeTruck({0, 1.0f, 0}, 0.0f, 0.0f, 4000.0f);
    Seconds(1.0f);
    t.Motor(1500.0f);
    Seconds(5.0f);
    EXPECT_GT(t.forwardSpeed(), 8.0f);
}

TEST_F(WheelTest, AcceleratesAndBrakesToAStop) {
    Ground();
    Truck t = MakeTruck({0, 1.0f, 0});
    Seconds(1.0f);
    t.Motor(500.0f);
    Seconds(5.0f);
    EXPECT_GT(t.forwardSpeed(), 8.0f);
    EXPECT_GT(t.wheels[0]->rpm(), 150.0f);                      // ~8 m/s on 0.4 m wheels is ~190 rpm
    EXPECT_NEAR(t.root->transform().position().x, 0.0f, 0.2f);  // straight

    t.Motor(0.0f);
    t.Brake(3000.0f);
    Seconds(4.0f);
    EXPECT_LT(std::abs(t.forwardSpeed()), 0.01f);
    // Exactly zero, not merely small: the brakes must lock the wheel rather than leave it turning
    // slowly.
    EXPECT_EQ(t.wheels[2]->rpm(), 0.0f);
}

TEST_F(WheelTest, ClimbsTwentyDegrees) {
    Ground();
    // The box is sunk so that its top face comes out of the ground (y = 0) at about z = 20.5,
    // without a step. Starting at z = -10, the truck has a flat run-up of some 30 m first.
    Box("Slope", {0, 10.0f * std::sin(glm::radians(20.0f)) - 0.5f, 30}, {20, 1, 60}, -20.0f);
    Truck t = MakeTruck({0, 1.0f, -10});
    Seconds(1.0f);
    t.Motor(1000.0f);
    Seconds(8.0f);
    EXPECT_GT(t.root->transform().position().y, 5.0f);
    EXPECT_GT(t.forwardSpeed(), 1.0f);
}

TEST_F(WheelTest, SteeringSignAndNoRollOver) {
    Ground();
    Truck t = MakeTruck({0, 1.0f, 0});
    Seconds(1.0f);
    t.Motor(400.0f);
    Seconds(2.0f);
    t.Motor(150.0f);
    t.Steer(20.0f);  // + is right
    Seconds(2.0f);
    EXPECT_GT(t.root->transform().forward().x, 0.3f);
    EXPECT_GT(t.root->transform().position().x, 1.0f);
    EXPECT_GT(t.root->transform().up().y, 0.9f);
    EXPECT_TRUE(t.allGrounded());
    WheelHit hit;
    ASSERT_TRUE(t.wheels[0]->GetGroundHit(hit));
    // The contact's forward direction must follow the steered wheel, not the body. Unsteered, this
    // product would be near 0; at 20° it is about sin 20° = 0.34.
    EXPECT_GT(glm::dot(hit.forwardDir, t.root->transform().right()), 0.2f);
}

// Full lock at 12 m/s on dry ground: it slides wide but stays on its wheels.
TEST_F(WheelTest, NoRollOverInATightTurn) {
    Ground();
    Truck t = MakeTruck({0, 1.0f, 0});
    Seconds(1.0f);
    t.rb->SetVelocity({0, 0, 12});
    t.Motor(300.0f);
    Frames(1);
    t.Steer(35.0f);
    // The smallest value over all frames is kept, because a truck that tips and falls back onto
    // its wheels would pass a check at the end. A limit of 0.95 allows about 18° of tilt.
    float lowestUp = 1.0f;
    for (int i = 0; i < 240; ++i) {
        Frames(1);
        lowestUp = std::min(lowestUp, t.root->transform().up().y);
    }
    EXPECT_GT(lowestUp, 0.95f);
    EXPECT_TRUE(t.allGrounded());
}

// Less grip, longer way to a stop: ice > snow > gravel > generic.
TEST_F(WheelTest, StoppingDistancesFollowGrip) {
    std::vector<float> distance;
    for (const char* preset : {"SurfaceGeneric", "SurfaceGravel", "SurfaceSnow", "SurfaceIce"}) {
        PhysicsScene s;
        s.Ground();
        Truck t = s.MakeTruck({0, 1.0f, 0});
        t.Preset(preset);
        s.Seconds(1.0f);
        t.rb->SetVelocity({0, 0, 10});
        s.Frames(1);
        const float start = t.root->transform().position().z;
        t.Brake(4000.0f);
        // The frame limit makes a truck that never stops fail the check below instead of hanging
        // the test.
        for (int i = 0; i < 60 * 30 && t.forwardSpeed() > 0.01f; ++i)
            s.Frames(1);
        EXPECT_LT(t.forwardSpeed(), 0.01f) << preset;
        distance.push_back(t.root->transform().position().z - start);
    }
    EXPECT_GT(distance[0], 4.0f);  // generic, ~0.8 g: about 6 m
    EXPECT_LT(distance[0], 10.0f);
    // The indices follow the order of the preset list above, from most to least grip. Each step
    // must add at least a fifth, so ice ends up at more than 1.7 times the generic distance.
    EXPECT_GT(distance[1], distance[0] * 1.2f);
    EXPECT_GT(distance[2], distance[1] * 1.2f);
    EXPECT_GT(distance[3], distance[2] * 1.2f);
}

TEST_F(WheelTest, GroundTagReachesTheHook) {
    Ground();
    Box("IcePatch", {0, 0.05f, 0}, {6, 0.1f, 6}, 0.0f, "ice");
    std::vector<std::string> tags;
    physics.onWheelGroundTag = [&](WheelCollider&, const std::string& tag) { tags.push_back(tag); };
    Truck t = MakeTruck({0, 1.0f, 0});
    Seconds(1.0f);
    EXPECT_TRUE(tags.empty());  // only asking reports
    WheelHit hit;
    ASSERT_TRUE(t.wheels[0]->GetGroundHit(hit));
    EXPECT_EQ(hit.tag, "ice");
    EXPECT_EQ(hit.collider->gameObject().name, "IcePatch");
    // Comparing the whole list also proves that one query makes one report. The count stays at 1
    // further down, where the query finds no ground.
    ASSERT_EQ(tags, std::vector<std::string>{"ice"});

    // In the air nothing is reported.
    t.rb->SetPosition({0, 20, 0});
    Frames(2);
    EXPECT_FALSE(t.wheels[0]->GetGroundHit(hit));
    EXPECT_EQ(tags.size(), 1u);
    EXPECT_EQ(t.wheels[0]->springTravel(), 1.0f);
    EXPECT_FALSE(t.wheels[0]->overExtended());
}

TEST_F(WheelTest, UnknownPresetIsRefused) {
    Truck t = MakeTruck({0, 1.0f, 0});
    EXPECT_TRUE(t.wheels[0]->SetFrictionPreset("SurfaceIce"));
    EXPECT_FALSE(t.wheels[0]->SetFrictionPreset("SurfaceMud"));
    // A refused name must leave the earlier choice in force, both in the resolved preset and in
    // the name field.
    EXPECT_EQ(t.wheels[0]->preset().name, "SurfaceIce");
    EXPECT_EQ(t.wheels[0]->frictionPreset, "SurfaceIce");
    for (const char* name : {"SurfaceGeneric", "SurfaceIce", "SurfaceSnow", "SurfaceGravel", "Surfacesand",
                             "SurfaceTarmacDry", "SurfaceTarmacWet"})
        EXPECT_NE(FindFrictionPreset(name), nullptr) << name;
}

// Same inputs, same trajectory, to the bit.
TEST_F(WheelTest, Deterministic) {
    auto run = [](glm::vec3& pos, glm::quat& rot) {
        PhysicsScene s;
        s.Ground();
        s.Box("Bump", {0, 0, 8}, {6, 0.3f, 1}, 0.0f);
        Truck t = s.MakeTruck({0, 1.5f, 0}, 10.0f);
        s.Seconds(1.0f);
        t.Motor(600.0f);
        s.Seconds(2.0f);
        t.Steer(-15.0f);
        s.Seconds(2.0f);
        pos = t.root->transform().position();
        rot = t.root->transform().rotation();
    };
    glm::vec3 p1, p2;
    glm::quat r1, r2;
    run(p1, r1);
    run(p2, r2);
    // No tolerance here: any state that leaked from the first scene into the second, or any step
    // that depended on timing, could show up as a difference in the last bit.
    EXPECT_EQ(p1, p2);
    EXPECT_EQ(r1, r2);
}

}  // namespace
}  // namespace eng::test
