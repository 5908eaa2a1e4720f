// Bad values at the physics entry points: a value that is not finite, or a
// second registration of a live component, is logged once and refused, and the
// world steps on unharmed. A call only a bug makes stops the checking builds.

#include <gmock/gmock.h>

#include <cmath>
#include <functional>
#include <limits>
#include <thread>

#include "engine/core/check.h"
#include "engine/core/log.h"
#include "engine/physics/physics_state.h"
#include "tests/physics/physics_fixture.h"

namespace eng::test {
namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

struct BadValue {
    const char* call;  // as the log line names it
    std::function<void(Rigidbody&, float bad)> apply;
};

const BadValue kBadValues[] = {
    {"Rigidbody.SetVelocity",
     [](Rigidbody& rb, float v) {
         rb.SetVelocity({v, 0, 0});
     }},
    {"Rigidbody.SetAngularVelocity",
     [](Rigidbody& rb, float v) {
         rb.SetAngularVelocity({0, v, 0});
     }},
    {"Rigidbody.AddForce",
     [](Rigidbody& rb, float v) {
         rb.AddForce({0, 0, v});
     }},
    {"Rigidbody.AddForce",
     [](Rigidbody& rb, float v) {
         rb.AddForce({v, 0, 0}, ForceMode::Impulse);
     }},
    {"Rigidbody.AddForce",
     [](Rigidbody& rb, float v) {
         rb.AddRelativeForce({v, 0, 0});
     }},
    {"Rigidbody.AddForceAtPosition",
     [](Rigidbody& rb, float v) {
         rb.AddForceAtPosition({v, 0, 0}, {});
     }},
    {"Rigidbody.AddForceAtPosition",
     [](Rigidbody& rb, float v) {
         rb.AddForceAtPosition({0, 1, 0}, {v, 0, 0});
     }},
    {"Rigidbody.AddTorque",
     [](Rigidbody& rb, float v) {
         rb.AddTorque({0, v, 0});
     }},
    {"Rigidbody.AddTorque",
     [](Rigidbody& rb, float v) {
         rb.AddTorque({0, v, 0}, ForceMode::VelocityChange);
     }},
    {"Rigidbody.SetPosition",
     [](Rigidbody& rb, float v) {
         rb.SetPosition({0, v, 0});
     }},
    {"Rigidbody.SetRotation", [](Rigidbody& rb, float v) { rb.SetRotation(glm::quat(v, 0, 0, 0)); }},
    {"Rigidbody.SetCenterOfMass",
     [](Rigidbody& rb, float v) {
         rb.SetCenterOfMass({0, v, 0});
     }},
    {"Transform.SetPosition",
     [](Rigidbody& rb, float v) {
         rb.transform().SetPosition({v, 0, 0});
     }},
    {"Transform.SetRotation",
     [](Rigidbody& rb, float v) { rb.transform().SetRotation(glm::quat(1, v, 0, 0)); }},
    {"Transform.SetEulerAngles",
     [](Rigidbody& rb, float v) {
         rb.transform().SetEulerAngles({0, v, 0});
     }},
    {"Transform.SetLocalEulerAngles",
     [](Rigidbody& rb, float v) {
         rb.transform().SetLocalEulerAngles({v, 0, 0});
     }},
};

class Checks : public PhysicsTest {};

TEST_F(Checks, ANonFiniteValueIsLoggedAndRefusedAndTheBodyStepsOn) {
    for (const BadValue& c : kBadValues)
        for (float bad : {kNaN, kInf, -kInf}) {
            SCOPED_TRACE(testing::Message() << c.call << " " << bad);
            PhysicsScene s;
            s.Ground();
            Rigidbody& rb = s.Body("Crate", {0, 0.5f, 0});
            s.Frames(2);
            const glm::vec3 before = rb.position();
            log::Capture log;
            c.apply(rb, bad);
            s.Frames(10);
            ASSERT_EQ(log.entries().size(), 1u);
            EXPECT_EQ(log.entries()[0].level, log::Level::Error);
            EXPECT_THAT(log.entries()[0].text,
                        testing::AllOf(testing::StartsWith(std::string(c.call) + " on /Crate: "),
                                       testing::HasSubstr("is not finite; refused")));
            EXPECT_TRUE(check::Finite(rb.position()) && check::Finite(rb.velocity()) &&
                        check::Finite(rb.rotation()));
            EXPECT_NEAR(glm::distance(rb.position(), before), 0.0f, 0.01f) << "resting as before";
        }
}

// Registering a live body, collider or wheel again would orphan its first
// Bullet object or step it twice: refused, and the world keeps one of each.
TEST_F(Checks, ASecondRegistrationOfALiveComponentIsRefused) {
    Ground();
    Truck truck = MakeTruck({0, 1, 0});
    Frames(5);
    PhysicsState& state = physics.state();
    const size_t bodies = state.bodies.size(), colliders = state.colliders.size(),
                 wheels = state.wheels.size();
    log::Capture log;
    state.AddBody(*truck.rb);
    state.AddCollider(*truck.root->FindChild("COLL")->GetComponent<Collider>());
    state.AddWheel(*truck.wheels[0]);
    ASSERT_EQ(log.entries().size(), 3u);
    for (const char* what : {"rigid body", "collider", "wheel"})
        EXPECT_TRUE(log.Contains(std::string("physics: the ") + what + " of ")) << what;
    EXPECT_TRUE(log.Contains("is already registered; a second registration refused"));
    EXPECT_EQ(state.bodies.size(), bodies);
    EXPECT_EQ(state.colliders.size(), colliders);
    EXPECT_EQ(state.wheels.size(), wheels);
    Frames(60);
    EXPECT_TRUE(check::Finite(truck.rb->position()));
}

#if defined(OFFROAD_CHECKS)
// Calls only a program bug makes: a layer past the 32, a sub-step count past
// what the wheels are tuned for, the world stepped or cast into from a thread
// other than the main loop's (Bullet's world is not thread-safe).
struct Misuse {
    const char* name;
    std::function<void(PhysicsWorld&)> call;
    const char* says;
};

void OnAWorker(const std::function<void()>& call) {
    std::thread worker(call);
    worker.join();
}

const Misuse kPhysicsMisuse[] = {
    {"LayerPastTheLast", [](PhysicsWorld& p) { p.SetLayerCollision(kLayerCount, 0, false); },
     "layers are 0 to 31"},
    {"NegativeLayer", [](PhysicsWorld& p) { p.SetLayerCollision(3, -1, true); }, "layers are 0 to 31"},
    {"NoSubSteps", [](PhysicsWorld& p) { p.SetSubSteps(0); }, "1 to 8 sub-steps"},
    {"NaNStep", [](PhysicsWorld& p) { p.Step(std::nan("")); }, "a step lasts a finite, non-negative time"},
    {"StepFromAWorker", [](PhysicsWorld& p) { OnAWorker([&] { p.Step(1.0 / 60.0); }); },
     "PhysicsWorld::Step: called from a thread that does not own it"},
    {"RaycastFromAWorker",
     [](PhysicsWorld& p) {
         OnAWorker([&] {
             RaycastHit hit;
             p.Raycast({0, 10, 0}, {0, -1, 0}, 20.0f, hit);
         });
     },
     "Raycast: called from a thread that does not own it"},
};

class PhysicsEntryPointDeathTest : public ::testing::TestWithParam<Misuse> {};

TEST_P(PhysicsEntryPointDeathTest, StopsTheProgramNamingTheCall) {
    EXPECT_DEATH(
        {
            PhysicsWorld physics;
            GetParam().call(physics);
        },
        GetParam().says);
}

INSTANTIATE_TEST_SUITE_P(Physics, PhysicsEntryPointDeathTest, ::testing::ValuesIn(kPhysicsMisuse),
                         [](const auto& row) { return std::string(row.param.name); });
#endif

}  // namespace
}  // namespace eng::test
