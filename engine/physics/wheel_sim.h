#pragma once

// The wheel simulation inside a physics sub-step, shared by physics_world.cpp
// and wheel_collider.cpp only.

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/physics/wheel_collider.h"

namespace eng {

struct BodyRecord;
struct PhysicsState;

// The largest wheel a step uses, whatever its fields hold. The suspension ray
// walks a heightfield cell by cell, so its length is what one step costs: an
// unbounded one (a spring of 1e30 m) would never finish its frame.
constexpr float kMaxWheelRadius = 5.0f;   // m
constexpr float kMaxSuspension = 5.0f;    // m
constexpr float kMaxWheelMass = 5000.0f;  // kg
constexpr float kMaxRimOffset = 2.0f;     // m, either way

// `v` held to lo .. hi; a NaN (which compares false with everything and would
// turn the whole body into NaN within a step) gives `fallback`.
inline float Bounded(float v, float lo, float hi, float fallback) {
    return std::isnan(v) ? fallback : std::clamp(v, lo, hi);
}

struct WheelCollider::Impl {
    BodyRecord* body = nullptr;  // the vehicle, resolved each step
    Rigidbody* found = nullptr;  // the Rigidbody above the wheel as of `foundVersion`
    uint64_t foundVersion = 0;
    float seenRadius = -1.0f, seenMass = -1.0f;
    // Fixed for a whole step (set in WheelPrepare).
    float steerCos = 1.0f, steerSin = 0.0f, inertia = 1.0f, radius = 0.4f;
    uint32_t mask = 0xffffffffu;
    // Fixed for a sub-step's friction passes (set in WheelSuspension).
    btVector3 relApp{0, 0, 0}, drift{0, 0, 0};
    float longDenominator = 1.0f;  // 1/mEffLong + r²/I: ground and spin share a rolling wheel's impulse  //
                                   // component values last copied into the wheel data
    btTransform localToBody;       // wheel pose in the body's Bullet frame
    // The last contact.
    bool hit = false;
    btVector3 point{0, 0, 0}, normal{0, 1, 0};
    float hitDistance = 0.0f;         // m along the ray
    Collider* hitCollider = nullptr;  // cleared when that collider leaves the physics world
    btRigidBody* hitBody = nullptr;   // dynamic ground, gets the reaction
    // This sub-step's tyre solve.
    btVector3 up{0, 1, 0}, fwd{0, 0, 1}, side{1, 0, 0}, appPoint{0, 0, 0};
    float load = 0.0f;                                     // N
    float maxLong = 0.0f, maxLat = 0.0f, maxTotal = 0.0f;  // N·s this sub-step
    float accLong = 0.0f, accLat = 0.0f;                   // N·s applied so far
    float mEffLong = 0.0f, mEffLat = 0.0f;                 // kg at appPoint
    bool locked = false;                                   // held by its brake
    float forwardSlip = 0.0f, sidewaysSlip = 0.0f;
};

// Per sub-step, in wheel id order: cast, spring, drive and brake, limits.
void WheelSuspension(WheelCollider& w, PhysicsState& state, float h);
// A few passes over every grounded wheel: tyre impulses towards the target velocities.
void WheelFriction(WheelCollider& w, float h);
// After the passes: wheel spin and the figures read by the game.
void WheelFinish(WheelCollider& w, float h);
// Start of a step: the body and the wheel's pose on it; false without a body.
bool WheelPrepare(WheelCollider& w, PhysicsState& state);

}  // namespace eng
