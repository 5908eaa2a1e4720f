/*
 * Loads a small yard from JSON and checks that the authored numbers reach the live components and
 * that the physics acts on them. The registry learns the physics types first, then the world is
 * given registry and catalog, and only then is the scene loaded. Two simulated seconds let the
 * cart drop onto its wheel before anything is measured.
 */
#include "engine/data/registry.h"
#include "engine/data/scene_catalog.h"
#include "tests/physics/physics_fixture.h"

namespace eng::test {
namespace {

// Physics components authored in a scene file, by their registered names: the
// crate on its hinge and the wheel come out with the authored values and work.
TEST_F(PhysicsTest, AuthoredInASceneFile) {
    Registry registry;
    RegisterPhysicsTypes(registry);
    SceneCatalog catalog(registry);
    world.SetReflection(&registry);
    world.SetSceneSource(&catalog);
    catalog.AddGenerated("Yard", [](const std::string&) {
        return R"({ "objects": [
          { "name": "Ground", "position": [0, -0.5, 0], "tag": "gravel",
            "components": [ { "type": "BoxCollider", "size": [50, 1, 50], "friction": 0.8 } ] },
          { "name": "Cart", "position": [0, 1.5, 0],
            "components": [
              { "type": "Rigidbody", "mass": 300, "drag": 0.1, "angularDrag": 0.5 },
              { "type": "BoxCollider", "size": [1, 0.4, 2] } ],
            "children": [
              { "name": "Wheel", "position": [0, -0.2, 0],
                "components": [ { "type": "WheelCollider", "radius": 0.3, "suspensionDistance": 0.2,
                                  "spring": 20000, "damper": 2000, "maxSpringForce": 20000,
                                  "frictionPreset": "SurfaceSnow", "visualWheel": "Cart/Wheel/Tyre" } ],
                "children": [ { "name": "Tyre" } ] } ] },
          { "name": "Zone", "position": [10, 1, 0],
            "components": [ { "type": "SphereCollider", "radius": 2, "isTrigger": true } ] }
        ] })";
    });
    ASSERT_TRUE(world.LoadSceneNow("Yard"));
    Seconds(2.0f);

    GameObject* cart = world.Find("Cart");
    ASSERT_NE(cart, nullptr);
    EXPECT_FLOAT_EQ(cart->GetComponent<Rigidbody>()->mass, 300.0f);
    auto* wheel = world.Find("Cart/Wheel")->GetComponent<WheelCollider>();
    EXPECT_EQ(wheel->preset().name, "SurfaceSnow");
    EXPECT_TRUE(wheel->isGrounded());
    WheelHit hit;
    ASSERT_TRUE(wheel->GetGroundHit(hit));
    EXPECT_EQ(hit.tag, "gravel");
    // The visual wheel sits at the hub, a radius above the ground.
    EXPECT_NEAR(world.Find("Cart/Wheel/Tyre")->transform().position().y, 0.3f, 0.02f);

    RaycastHit ray;
    // The ground also lies under this ray, so a hit alone proves little. With triggers included,
    // the sphere's top at y = 3 is met after 2 m, before the ground at 5 m, which is why the name
    // is checked next.
    EXPECT_TRUE(physics.Raycast({10, 5, 0}, {0, -1, 0}, 10.0f, ray, kAllLayers, true));
    EXPECT_EQ(ray.gameObject()->name, "Zone");
    // The world belongs to the fixture and outlives this body, but it holds pointers to the local
    // registry and catalog, so it is shut down while both still exist.
    world.Shutdown();
}

}  // namespace
}  // namespace eng::test
