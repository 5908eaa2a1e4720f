#include "tests/physics/physics_fixture.h"

namespace eng::test {
namespace {

class JointTest : public PhysicsTest {
  protected:
    // A 10 kg ball hanging on a rope-like joint whose anchor is 2 m above it.
    ConfigurableJoint& Rope(Rigidbody& ball, float length) {
        auto j = ball.gameObject().AddComponent<ConfigurableJoint>();
        j->anchor = {0, 2, 0};
        j->xMotion = j->yMotion = j->zMotion = ConfigurableJoint::Limited;
        j->linearLimit = length;
        return *j;
    }
};

// Held by the world, then by a body that moves it, then by the world again
// where it is; gone with its component.
TEST_F(JointTest, ConnectedBodyChangeAndClearing) {
    Rigidbody& ball = Body("Ball", {0, 10, 0}, glm::vec3(0.5f), 10.0f);
    ConfigurableJoint& rope = Rope(ball, 0.0f);
    Seconds(1.0f);
    EXPECT_NEAR(ball.position().y, 10.0f, 0.05f);  // pinned where it was made

    Rigidbody& carrier = Body("Carrier", {0, 13, 0}, glm::vec3(0.5f), 1.0f);
    carrier.isKinematic = true;
    rope.SetConnectedBody(std::static_pointer_cast<Rigidbody>(carrier.shared_from_this()));
    for (int i = 0; i < 120; ++i) {
        carrier.transform().localPosition.x += 0.05f;
        Frames(1);
    }
    // The rope's end rides 1 m under the carrier (the ball may swing under it).
    auto ropeEnd = [&] { return ball.transform().TransformPoint({0, 2, 0}); };
    EXPECT_LT(glm::distance(ropeEnd(), carrier.position() - glm::vec3(0, 1, 0)), 0.05f);
    EXPECT_GT(ball.position().x, 4.0f);

    rope.ClearConnectedBody();
    const glm::vec3 held = ropeEnd();
    for (int i = 0; i < 60; ++i) {
        carrier.transform().localPosition.x += 0.05f;
        Frames(1);
    }
    EXPECT_LT(glm::distance(ropeEnd(), held), 0.05f);

    world.Destroy(rope);
    Seconds(1.0f);
    EXPECT_LT(ball.position().y, held.y - 5.0f);
}

// A rope 1 m long lets the ball drop 1 m and no further; a hinge lets a door swing only about its axis.
TEST_F(JointTest, RopeLimitAndHingeAxis) {
    Rigidbody& ball = Body("Ball", {0, 10, 0}, glm::vec3(0.5f), 10.0f);
    Rope(ball, 1.0f);
    auto door = world.CreateObject("Door");
    door->transform().localPosition = {5, 5, 0};
    door->AddComponent<BoxCollider>()->size = {2, 2, 0.1f};
    auto drb = door->AddComponent<Rigidbody>();
    drb->mass = 20.0f;
    auto hinge = door->AddComponent<HingeJoint>();
    hinge->anchor = {-1, 0, 0};
    hinge->axis = {0, 1, 0};
    Frames(1);
    drb->AddForceAtPosition({0, 0, 200}, {6, 5, 0}, ForceMode::Impulse);
    Seconds(2.0f);

    EXPECT_NEAR(ball.position().y, 9.0f, 0.1f);
    EXPECT_NEAR(door->transform().position().y, 5.0f, 0.05f);  // the hinge holds it up
    const glm::vec3 hingePoint = door->transform().TransformPoint({-1, 0, 0});
    EXPECT_NEAR(glm::distance(hingePoint, glm::vec3(4, 5, 0)), 0.0f, 0.05f);
    EXPECT_GT(std::abs(door->transform().forward().x), 0.3f);  // it swung
    EXPECT_GT(door->transform().up().y, 0.99f);                // but only about y
}

}  // namespace
}  // namespace eng::test
