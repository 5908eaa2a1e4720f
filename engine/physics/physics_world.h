#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <glm/vec3.hpp>
#include <memory>
#include <string>

#include "engine/core/check.h"
#include "engine/core/reflection.h"
#include "engine/physics/physics_types.h"

class btDiscreteDynamicsWorld;

namespace eng {

class World;
class WheelCollider;
struct PhysicsState;  // Bullet objects and bookkeeping, in physics_world.cpp

// The one Bullet dynamics world of a game. The world steps it after each fixed
// step (1/60 s); it sub-steps internally (`subSteps`) so springs and tyres stay
// stable, and it keeps object transforms and Bullet in sync both ways:
// kinematic bodies, static colliders and teleports go object -> Bullet before
// the step, dynamic bodies go Bullet -> object after it. Contacts and trigger
// overlaps found during the step are delivered in DeliverCallbacks().
//
// Components find it with world().service<PhysicsWorld>(); without one they
// stay inert.
class PhysicsWorld : public PhysicsHook {
  public:
    PhysicsWorld();
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // The service of `world`, or null.
    static PhysicsWorld* Of(const World& world);

    // PhysicsHook
    void Step(double dt) override;
    void DeliverCallbacks() override;

    glm::vec3 gravity() const;  // m/s², default (0, -9.81, 0)
    void SetGravity(const glm::vec3& g);
    // Internal sub-steps per fixed step (1..8, default 2). Wheels are simulated in every one.
    int subSteps() const { return subSteps_; }
    void SetSubSteps(int n);

    // Layer collision matrix (layers 0..31, symmetric, everything collides by default).
    // Ray casts of wheels also respect it against the wheel object's layer.
    void SetLayerCollision(int a, int b, bool collide);
    bool GetLayerCollision(int a, int b) const;

    // The nearest hit along `direction` (normalised here) within maxDistance (m)
    // on the layers of `layerMask`; triggers only when hitTriggers.
    bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, RaycastHit& hit,
                 uint32_t layerMask = kAllLayers, bool hitTriggers = false);

    // Called by WheelCollider::GetGroundHit whenever it has a hit: the hit
    // collider's object tag. The game installs it (the surface selector).
    std::function<void(WheelCollider&, const std::string& tag)> onWheelGroundTag;

    // Colliders, bodies or joints changed in a way the components cannot see
    // (a re-parented object): re-resolve everything before the next step.
    void MarkDirty();
    // Applies pending component changes now (done by Step and Raycast anyway).
    void Sync();

    uint64_t stepCount() const { return stepCount_; }
    // Raw access for benchmarks and debugging; game code never uses it.
    btDiscreteDynamicsWorld* bullet();
    PhysicsState& state() { return *state_; }

  private:
    std::unique_ptr<PhysicsState> state_;
    std::array<uint32_t, kLayerCount> layerMasks_{};
    int subSteps_ = 2;
    float lastSubDt_ = 1.0f / 120.0f;
    uint64_t stepCount_ = 0;
    check::OwnerThread thread_;  // the main loop's; Bullet's world is not thread-safe

    friend struct PhysicsState;
};

}  // namespace eng
