#include <btBulletDynamicsCommon.h>

#include <ostream>
#include <string>
#include <vector>

#include "tests/physics/physics_fixture.h"

namespace eng::test {
namespace {

// Static colliders sleep and are left alone while they stay put; whatever
// moves one must still be felt by the bodies in the very next step.
struct Move {
    const char* name;
    bool crowd;  // the plate is made with a stack of other statics at one spot
    void (*apply)(GameObject& plate, GameObject& rig, const glm::vec3& to);
};

const Move kMoves[] = {
    {"OwnPosition", false,
     [](GameObject& p, GameObject&, const glm::vec3& to) { p.transform().localPosition = to; }},
    {"Parent", false,
     [](GameObject& p, GameObject& rig, const glm::vec3& to) {
         rig.transform().localPosition = to - p.transform().localPosition;
     }},
    {"Teleport", false,
     [](GameObject& p, GameObject&, const glm::vec3& to) { p.transform().SetPosition(to); }},
    {"OwnPositionInACrowd", true,
     [](GameObject& p, GameObject&, const glm::vec3& to) { p.transform().localPosition = to; }},
    {"TeleportInACrowd", true,
     [](GameObject& p, GameObject&, const glm::vec3& to) { p.transform().SetPosition(to); }},
};

void PrintTo(const Move& move, std::ostream* os) {
    *os << move.name;
}

class MovedStaticTest : public PhysicsTest, public ::testing::WithParamInterface<Move> {};

TEST_P(MovedStaticTest, TheNextStepFeelsItWhereItIs) {
    const Move& move = GetParam();
    auto rig = world.CreateObject("Rig");
    auto plate = world.CreateObject("Plate", rig.get());
    plate->transform().localPosition = {0, 0, 0};
    plate->AddComponent<BoxCollider>()->size = {4, 1, 4};
    if (move.crowd)
        for (int i = 0; i < 300; ++i)
            Box("Rock" + std::to_string(i), {0, -3.0f, 0}, glm::vec3(2.0f));  // under the plate
    Rigidbody& resting = Body("Resting", {0, 1.0f, 0});
    Seconds(1.0f);
    ASSERT_NEAR(resting.transform().position().y, 1.0f, 0.05f) << "settled on the plate";

    // Still for a second: the plate was asleep all along. Now it goes 20 m
    // away, and a box waits above it there.
    const glm::vec3 to(20, 0, 0);
    move.apply(*plate, *rig, to);
    Rigidbody& waiting = Body("Waiting", to + glm::vec3(0, 3.0f, 0));
    Frames(1);
    EXPECT_LT(resting.velocity().y, -0.1f) << "the box it held falls at once";
    Seconds(1.0f);
    EXPECT_LT(resting.transform().position().y, -1.0f);
    EXPECT_NEAR(waiting.transform().position().y, 1.0f, 0.05f) << "it catches the box where it is now";
}

INSTANTIATE_TEST_SUITE_P(Statics, MovedStaticTest, ::testing::ValuesIn(kMoves),
                         [](const ::testing::TestParamInfo<Move>& param) {
                             return std::string(param.param.name);
                         });

// Who touched a collider, by object name.
class Toucher : public Component {
  public:
    std::vector<std::string> others;
    void OnCollisionEnter(const Collision& c) override { others.push_back(c.gameObject->name); }
};

// Thousands of statics at one spot pair only with what moves: Bullet holds no
// pair of two of them, and none hears another.
TEST_F(PhysicsTest, StackedStaticsPairOnlyWithWhatMoves) {
    constexpr int kStacked = 2000;
    std::vector<Toucher*> touchers;
    for (int i = 0; i < kStacked; ++i)
        touchers.push_back(
            Box("Rock" + std::to_string(i), {0, 0, 0}, glm::vec3(2.0f)).AddComponent<Toucher>().get());
    Rigidbody& box = Body("Box", {0, 3.0f, 0});
    Seconds(1.5f);
    EXPECT_NEAR(box.transform().position().y, 1.5f, 0.05f) << "it lands on the stack";
    EXPECT_LE(physics.bullet()->getPairCache()->getNumOverlappingPairs(), kStacked);
    int touched = 0;
    for (const Toucher* t : touchers) {
        for (const std::string& other : t->others)
            EXPECT_EQ(other, "Box");
        touched += t->others.empty() ? 0 : 1;
    }
    EXPECT_GT(touched, 0);
}

}  // namespace
}  // namespace eng::test
