#include <cmath>
#include <limits>

#include "tests/physics/physics_fixture.h"

namespace eng::test {
namespace {

// A wheel field written with a value no tuning screen would give. The step must
// still finish (a 1e30 m suspension ray over a heightfield used to walk it cell
// by cell for good) and the truck must stay a number.
struct HostileWheel {
    const char* name;
    float WheelCollider::*field;
    float value;
};

void PrintTo(const HostileWheel& c, std::ostream* os) {
    *os << c.name;
}

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNan = std::numeric_limits<float>::quiet_NaN();

const HostileWheel kHostileWheels[] = {
    {"HugeSpring", &WheelCollider::suspensionDistance, 1e30f},
    {"InfiniteSpring", &WheelCollider::suspensionDistance, kInf},
    {"NegativeSpring", &WheelCollider::suspensionDistance, -1e30f},
    {"NanSpring", &WheelCollider::suspensionDistance, kNan},
    {"HugeRadius", &WheelCollider::radius, 1e30f},
    {"NanRadius", &WheelCollider::radius, kNan},
    {"NegativeRadius", &WheelCollider::radius, -5.0f},
    {"HugeRimOffset", &WheelCollider::rimOffset, 1e30f},
    {"NanRimOffset", &WheelCollider::rimOffset, kNan},
    {"NanMass", &WheelCollider::mass, kNan},
    {"HugeMass", &WheelCollider::mass, 1e30f},
    {"NanMaxForce", &WheelCollider::maxSpringForce, kNan},
    {"NanSpringRate", &WheelCollider::spring, kNan},
    {"NanDamper", &WheelCollider::damper, kNan},
    {"NanForcePoint", &WheelCollider::forceAppPointDistance, kNan},
};

bool Finite(const glm::vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

class WheelBounds : public PhysicsTest, public ::testing::WithParamInterface<HostileWheel> {};

TEST_P(WheelBounds, TheStepFinishesAndTheTruckStaysANumber) {
    // A heightfield, as levels have: its ray walk is the one that never ended.
    auto ground = world.CreateObject("Ground");
    ground->transform().localPosition = {-128.0f, 0.0f, -128.0f};
    constexpr int kSide = 129;
    ground->AddComponent<TerrainCollider>()->SetHeights(kSide, kSide, 2.0f,
                                                        std::vector<float>(kSide * kSide, 0.0f));
    // Tilted, so that a suspension ray crosses cells instead of going straight down.
    Truck t = MakeTruck({0, 1.5f, 0}, 30.0f, 8.0f);
    auto visual = world.CreateObject("Visual");
    for (WheelCollider* w : t.wheels) {
        w->*GetParam().field = GetParam().value;
        w->visualWheel = visual;
    }
    t.Motor(300.0f);
    Seconds(2.0f);
    EXPECT_TRUE(Finite(t.root->transform().position()));
    EXPECT_TRUE(Finite(t.rb->velocity()));
    EXPECT_TRUE(Finite(visual->transform().position()));
    // The largest wheel grown under a standing truck throws it up, but not far.
    EXPECT_LT(std::abs(t.root->transform().position().y), 1000.0f);
    for (WheelCollider* w : t.wheels) {
        EXPECT_TRUE(std::isfinite(w->rpm()));
        EXPECT_TRUE(Finite(w->hubPosition()));
    }
}

INSTANTIATE_TEST_SUITE_P(Fields, WheelBounds, ::testing::ValuesIn(kHostileWheels),
                         [](const auto& c) { return std::string(c.param.name); });

// Rays from game code: an endless one is cut to the longest ray and still
// finds the ground; one that is not a number hits nothing.
TEST_F(PhysicsTest, EndlessRaysAreCutAndBrokenOnesHitNothing) {
    auto ground = world.CreateObject("Ground");
    ground->transform().localPosition = {-64.0f, 0.0f, -64.0f};
    ground->AddComponent<TerrainCollider>()->SetHeights(65, 65, 2.0f, std::vector<float>(65 * 65, 0.0f));
    Frames(1);
    RaycastHit hit;
    ASSERT_TRUE(physics.Raycast({0, 10, 0}, {0, -1, 0}, kInf, hit));
    EXPECT_NEAR(hit.distance, 10.0f, 1e-3f);
    EXPECT_FALSE(physics.Raycast({kNan, 10, 0}, {0, -1, 0}, 100.0f, hit));
    EXPECT_FALSE(physics.Raycast({0, 10, 0}, {kNan, -1, 0}, 100.0f, hit));
    EXPECT_FALSE(physics.Raycast({0, 10, 0}, {0, -1, 0}, kNan, hit));
    EXPECT_FALSE(physics.Raycast({1e30f, 10, 0}, {-1, -1, 0}, 1e30f, hit));
}

}  // namespace
}  // namespace eng::test
