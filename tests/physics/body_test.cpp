#include "tests/physics/physics_fixture.h"

namespace eng::test {
namespace {

class BodyTest : public PhysicsTest {};

// A body dropped on each kind of static ground comes to rest on top of it.
TEST_F(BodyTest, FallsAndRestsOnBoxAndHeightfield) {
    struct Case {
        const char* name;
        bool terrain;
    };
    for (const Case c : {Case{"box", false}, Case{"heightfield", true}}) {
        SCOPED_TRACE(c.name);
        PhysicsScene s;
        float groundTop = 0.0f;
        if (c.terrain) {
            // A field from -20 to 20 m, 1 m high with a 3 m plateau far away: it must sit
            // where its samples say, not centred on its height range.
            auto g = s.world.CreateObject("Terrain");
            g->transform().localPosition = {-20.0f, 0.0f, -20.0f};
            std::vector<float> h(41 * 41);
            for (int z = 0; z < 41; ++z)
                for (int x = 0; x < 41; ++x)
                    h[size_t(z * 41 + x)] = x > 35 ? 3.0f : 1.0f;
            g->AddComponent<TerrainCollider>()->SetHeights(41, 41, 1.0f, h);
            groundTop = 1.0f;
        } else {
            s.Ground();
        }
        Rigidbody& rb = s.Body("Crate", {0, 4, 0}, glm::vec3(1.0f), 50.0f);
        s.Seconds(3.0f);
        EXPECT_NEAR(rb.position().y, groundTop + 0.5f, 0.05f);
        EXPECT_LT(glm::length(rb.velocity()), 0.05f);
    }
}

TEST_F(BodyTest, GravityOffAndKinematicBodiesDoNotFall) {
    Ground();
    Rigidbody& floating = Body("Floating", {0, 5, 0});
    floating.useGravity = false;
    Rigidbody& kinematic = Body("Kinematic", {3, 5, 0});
    kinematic.isKinematic = true;
    Seconds(1.0f);
    EXPECT_FLOAT_EQ(floating.position().y, 5.0f);
    EXPECT_FLOAT_EQ(kinematic.position().y, 5.0f);
}

// Moving a kinematic body's object moves it in Bullet: rays find it there and
// it pushes the dynamic body it runs into.
TEST_F(BodyTest, KinematicBodyFollowsItsTransform) {
    Ground();
    Rigidbody& pusher = Body("Pusher", {0, 0.6f, 0}, {1, 1, 1});
    pusher.isKinematic = true;
    Rigidbody& crate = Body("Crate", {2, 0.5f, 0}, {1, 1, 1}, 10.0f);
    Frames(2);
    for (int i = 0; i < 60; ++i) {
        pusher.transform().localPosition.x += 0.05f;
        Frames(1);
    }
    RaycastHit hit;
    ASSERT_TRUE(physics.Raycast({3.0f, 10.0f, 0.0f}, {0, -1, 0}, 20.0f, hit));
    EXPECT_EQ(hit.rigidbody(), &pusher);
    EXPECT_GT(crate.position().x, 3.4f);
}

// Setting a dynamic body's position teleports it and keeps its velocity.
TEST_F(BodyTest, TeleportKeepsVelocity) {
    Rigidbody& rb = Body("Ball", {0, 0, 0});
    rb.useGravity = false;
    rb.SetVelocity({1, 0, 0});
    Frames(1);
    rb.SetPosition({100, 0, 0});
    Frames(60);
    EXPECT_NEAR(rb.position().x, 101.0f, 0.05f);
    EXPECT_NEAR(rb.velocity().x, 1.0f, 1e-4f);
}

// The computed centre is the volume-weighted middle of the colliders; a set one
// wins until reset, and it is where forces balance.
TEST_F(BodyTest, CenterOfMassSetAndReset) {
    auto root = world.CreateObject("Body");
    root->AddComponent<BoxCollider>()->size = {1, 1, 1};
    auto big = world.CreateObject("Big", root.get());
    big->transform().localPosition = {3, 0, 0};
    big->AddComponent<BoxCollider>()->size = {1, 1, 3};  // three times the volume
    auto rb = root->AddComponent<Rigidbody>();
    rb->useGravity = false;
    EXPECT_NEAR(rb->centerOfMass().x, 2.25f, 1e-4f);

    rb->SetCenterOfMass({0, -1, 0});
    EXPECT_EQ(rb->centerOfMass(), glm::vec3(0, -1, 0));
    // A push through the set centre does not turn the body.
    rb->AddForceAtPosition({0, 0, 100}, root->transform().TransformPoint({0, -1, 0}));
    Frames(1);
    EXPECT_LT(glm::length(rb->angularVelocity()), 1e-4f);
    EXPECT_GT(rb->velocity().z, 0.0f);

    rb->ResetCenterOfMass();
    EXPECT_NEAR(rb->centerOfMass().x, 2.25f, 1e-4f);
    EXPECT_NEAR(rb->centerOfMass().y, 0.0f, 1e-4f);
}

TEST_F(BodyTest, ForceModes) {
    struct Case {
        ForceMode mode;
        float expected;  // m/s after one fixed step of a 2 kg body pushed with 6
    };
    const float dt = 1.0f / 60.0f;
    for (const Case c : {Case{ForceMode::Force, 3.0f * dt}, Case{ForceMode::Acceleration, 6.0f * dt},
                         Case{ForceMode::Impulse, 3.0f}, Case{ForceMode::VelocityChange, 6.0f}}) {
        Rigidbody& rb =
            Body("B" + std::to_string(int(c.mode)), {10.0f * float(c.mode), 50, 0}, glm::vec3(1), 2.0f);
        rb.useGravity = false;
        Frames(1);
        rb.AddForce({6, 0, 0}, c.mode);
        Frames(1);
        EXPECT_NEAR(rb.velocity().x, c.expected, 1e-4f) << int(c.mode);
    }
}

}  // namespace
}  // namespace eng::test
