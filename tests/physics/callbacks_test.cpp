#include <functional>
#include <map>

#include "tests/physics/physics_fixture.h"

namespace eng::test {
namespace {

// Counts every physics callback its object receives.
class Listener : public Component {
  public:
    std::map<std::string, int> count;
    std::vector<Collision> enters;
    std::function<void(Collider&)> onTriggerEnter;
    void OnTriggerEnter(Collider& c) override {
        ++count["TriggerEnter"];
        if (onTriggerEnter) onTriggerEnter(c);
    }
    void OnTriggerStay(Collider&) override { ++count["TriggerStay"]; }
    void OnTriggerExit(Collider&) override { ++count["TriggerExit"]; }
    void OnCollisionEnter(const Collision& c) override {
        ++count["CollisionEnter"];
        enters.push_back(c);
    }
    void OnCollisionStay(const Collision&) override { ++count["CollisionStay"]; }
    void OnCollisionExit(const Collision&) override { ++count["CollisionExit"]; }
};

class CallbacksTest : public PhysicsTest {};

// A ball falls through a trigger onto the ground: one enter and one exit, both
// sides, and the ball's body object hears it too when the collider is a child.
TEST_F(CallbacksTest, TriggerEnterAndExitOncePerPair) {
    Ground();
    GameObject& zone = Box("Zone", {0, 4, 0}, {3, 1, 3});
    zone.GetComponent<BoxCollider>()->isTrigger = true;
    auto* zoneEar = zone.AddComponent<Listener>().get();

    auto ball = world.CreateObject("Ball");
    ball->transform().localPosition = {0, 8, 0};
    auto* ballEar = ball->AddComponent<Listener>().get();
    ball->AddComponent<Rigidbody>();
    auto shape = world.CreateObject("Shape", ball.get());
    shape->AddComponent<SphereCollider>()->radius = 0.3f;
    auto* shapeEar = shape->AddComponent<Listener>().get();

    Seconds(3.0f);
    for (Listener* l : {zoneEar, ballEar, shapeEar}) {
        EXPECT_EQ(l->count["TriggerEnter"], 1);
        EXPECT_EQ(l->count["TriggerExit"], 1);
        EXPECT_GT(l->count["TriggerStay"], 0);
    }
    EXPECT_EQ(zoneEar->count["CollisionEnter"], 0);  // triggers never collide
}

// Destroyed inside the zone, even from its own enter callback: the zone hears
// one exit, the dead side nothing more, and nothing dangles.
TEST_F(CallbacksTest, DestroyedInsideTriggerLeavesCleanly) {
    for (bool fromCallback : {false, true}) {
        SCOPED_TRACE(fromCallback ? "destroyed in the enter callback" : "destroyed while resting inside");
        PhysicsScene s;
        s.Ground();
        GameObject& zone = s.Box("Zone", {0, 1, 0}, {4, 2, 4});
        zone.GetComponent<BoxCollider>()->isTrigger = true;
        auto* zoneEar = zone.AddComponent<Listener>().get();
        // Held here: the dead crate and its listener stay readable.
        const ObjectRef crateRef = s.Body("Crate", {0, 3, 0}).gameObject().shared_from_this();
        GameObject& crate = *crateRef;
        const auto crateEar = crate.AddComponent<Listener>();
        if (fromCallback) crateEar->onTriggerEnter = [&](Collider&) { s.world.Destroy(crate); };

        s.Seconds(2.0f);
        EXPECT_EQ(zoneEar->count["TriggerEnter"], 1);
        if (!fromCallback) {
            EXPECT_EQ(zoneEar->count["TriggerExit"], 0);
            s.world.Destroy(crate);
            s.Frames(1);  // it is still there until the end of this frame
        }
        EXPECT_FALSE(crate.alive());
        const int crateHeard = crateEar->count["TriggerExit"] + crateEar->count["TriggerStay"];
        s.Seconds(0.5f);
        EXPECT_EQ(zoneEar->count["TriggerExit"], 1);
        EXPECT_EQ(crateEar->count["TriggerExit"] + crateEar->count["TriggerStay"], crateHeard);
    }
}

// A landing crate: enter once on both sides, with the contact seen from each side
// and the impact speed in the relative velocity (+y for the one landing); then
// stays, and an exit when it is lifted away.
TEST_F(CallbacksTest, CollisionContactsAndRelativeVelocity) {
    GameObject& ground = Ground();
    auto* groundEar = ground.AddComponent<Listener>().get();
    Rigidbody& crate = Body("Crate", {0, 5.5f, 0});
    auto* crateEar = crate.gameObject().AddComponent<Listener>().get();
    Seconds(2.0f);

    ASSERT_EQ(crateEar->count["CollisionEnter"], 1);
    ASSERT_EQ(groundEar->count["CollisionEnter"], 1);
    EXPECT_GT(crateEar->count["CollisionStay"], 10);
    const Collision& c = crateEar->enters[0];
    EXPECT_EQ(c.collider, ground.GetComponent<Collider>());
    EXPECT_EQ(c.gameObject, &ground);
    EXPECT_EQ(c.rigidbody, nullptr);
    EXPECT_NEAR(c.relativeVelocity.y, std::sqrt(2.0f * 9.81f * 5.0f), 0.5f);
    ASSERT_FALSE(c.contacts.empty());
    EXPECT_EQ(c.contacts[0].thisCollider, crate.gameObject().GetComponent<Collider>());
    EXPECT_EQ(c.contacts[0].otherCollider, ground.GetComponent<Collider>());
    EXPECT_GT(c.contacts[0].normal.y, 0.99f);
    EXPECT_NEAR(c.contacts[0].point.y, 0.0f, 0.05f);

    const Collision& g = groundEar->enters[0];
    EXPECT_EQ(g.rigidbody, &crate);
    EXPECT_NEAR(g.relativeVelocity.y, -c.relativeVelocity.y, 1e-4f);
    ASSERT_FALSE(g.contacts.empty());
    EXPECT_LT(g.contacts[0].normal.y, -0.99f);
    EXPECT_EQ(g.contacts[0].thisCollider, ground.GetComponent<Collider>());

    crate.SetPosition({0, 10, 0});
    Frames(2);
    EXPECT_EQ(crateEar->count["CollisionExit"], 1);
    EXPECT_EQ(groundEar->count["CollisionExit"], 1);
}

// Layers that do not collide: the ray misses, the crate falls through.
TEST_F(CallbacksTest, LayerMatrixBlocksRaysAndCollisions) {
    GameObject& ground = Ground();
    ground.layer = 8;
    Rigidbody& crate = Body("Crate", {0, 2, 0});
    crate.gameObject().layer = 9;
    physics.SetLayerCollision(8, 9, false);
    EXPECT_FALSE(physics.GetLayerCollision(9, 8));

    RaycastHit hit;
    EXPECT_TRUE(physics.Raycast({0, 5, 0}, {0, -1, 0}, 10.0f, hit, kAllLayers));
    EXPECT_EQ(hit.gameObject(), &crate.gameObject());
    EXPECT_FALSE(physics.Raycast({5, 5, 0}, {0, -1, 0}, 10.0f, hit, kAllLayers & ~(1u << 8)));
    EXPECT_TRUE(physics.Raycast({5, 5, 0}, {0, -1, 0}, 10.0f, hit, 1u << 8));

    Seconds(1.5f);
    EXPECT_LT(crate.position().y, -2.0f);

    // Allowed again: the next crate lands.
    physics.SetLayerCollision(8, 9, true);
    Rigidbody& second = Body("Second", {3, 2, 0});
    second.gameObject().layer = 9;
    Seconds(1.5f);
    EXPECT_NEAR(second.position().y, 0.5f, 0.05f);
}

}  // namespace
}  // namespace eng::test
