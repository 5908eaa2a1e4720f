#include <cmath>

#include "tests/physics/physics_fixture.h"

namespace eng::test {
namespace {

class RaycastTest : public PhysicsTest {};

// Distance and normal on a 20° slope, on a heightfield, and against the
// reach, triggers and directions that must not hit.
TEST_F(RaycastTest, DistanceAndNormal) {
    Box("Slope", {0, 0, 0}, {10, 2, 10}, -20.0f);
    auto field = world.CreateObject("Field");
    field->transform().localPosition = {20, 0, 0};
    std::vector<float> h(11 * 11);
    for (int z = 0; z < 11; ++z)
        for (int x = 0; x < 11; ++x)
            h[size_t(z * 11 + x)] = 0.5f * float(x);  // rises 0.5 m per metre along x
    field->AddComponent<TerrainCollider>()->SetHeights(11, 11, 1.0f, h);
    GameObject& zone = Box("Zone", {40, 0, 0}, {2, 2, 2});
    zone.GetComponent<BoxCollider>()->isTrigger = true;

    const float c20 = std::cos(glm::radians(20.0f)), s20 = std::sin(glm::radians(20.0f));
    RaycastHit hit;
    ASSERT_TRUE(physics.Raycast({0, 10, 0}, {0, -2, 0}, 20.0f, hit));
    EXPECT_NEAR(hit.distance, 10.0f - 1.0f / c20, 1e-3f);
    EXPECT_NEAR(hit.normal.y, c20, 1e-4f);
    EXPECT_NEAR(hit.normal.z, -s20, 1e-4f);  // faces down the slope, which falls towards -z
    EXPECT_EQ(hit.gameObject()->name, "Slope");

    ASSERT_TRUE(physics.Raycast({23.5f, 10, 4}, {0, -1, 0}, 20.0f, hit));
    EXPECT_NEAR(hit.point.y, 1.75f, 1e-3f);
    EXPECT_NEAR(hit.normal.x, -0.5f / std::sqrt(1.25f), 1e-3f);

    struct Miss {
        const char* why;
        glm::vec3 from, dir;
        float reach;
    };
    for (const Miss m : {Miss{"too short", {0, 10, 0}, {0, -1, 0}, 8.0f},
                         Miss{"pointing away", {0, 10, 0}, {0, 1, 0}, 50.0f},
                         Miss{"zero direction", {0, 10, 0}, {0, 0, 0}, 50.0f},
                         Miss{"only a trigger", {40, 10, 0}, {0, -1, 0}, 50.0f}})
        EXPECT_FALSE(physics.Raycast(m.from, m.dir, m.reach, hit)) << m.why;
    ASSERT_TRUE(physics.Raycast({40, 10, 0}, {0, -1, 0}, 50.0f, hit, kAllLayers, true));
    EXPECT_EQ(hit.gameObject(), &zone);
}

// Static colliders moved or scaled by code, directly or through a parent, are
// found where they now are.
TEST_F(RaycastTest, StaticCollidersFollowTheirTransforms) {
    auto rig = world.CreateObject("Rig");
    auto plate = world.CreateObject("Plate", rig.get());
    plate->transform().localPosition = {0, 1, 0};
    plate->AddComponent<BoxCollider>()->size = {2, 0.2f, 2};
    RaycastHit hit;
    ASSERT_TRUE(physics.Raycast({0, 10, 0}, {0, -1, 0}, 20.0f, hit));
    EXPECT_NEAR(hit.point.y, 1.1f, 1e-3f);

    rig->transform().localPosition = {5, 2, 0};  // the parent moves
    Frames(1);
    EXPECT_FALSE(physics.Raycast({0, 10, 0}, {0, -1, 0}, 20.0f, hit));
    ASSERT_TRUE(physics.Raycast({5, 10, 0}, {0, -1, 0}, 20.0f, hit));
    EXPECT_NEAR(hit.point.y, 3.1f, 1e-3f);

    plate->transform().localScale = {1, 10, 1};  // 2 m thick now
    Frames(1);
    ASSERT_TRUE(physics.Raycast({5, 10, 0}, {0, -1, 0}, 20.0f, hit));
    EXPECT_NEAR(hit.point.y, 4.0f, 1e-3f);
}

}  // namespace
}  // namespace eng::test
