#pragma once

// A headless world with a physics world, and builders for the few scenes the
// physics tests need: ground, slopes, bodies, and a small box truck on four wheels.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/physics.h"

namespace eng::test {

// One world with physics and the builders; a test may make several.
class PhysicsScene {
  public:
    PhysicsScene() {
        world.SetPhysics(&physics);
        world.SetService<PhysicsWorld>(&physics);
    }
    virtual ~PhysicsScene() { world.Shutdown(); }
    PhysicsScene(const PhysicsScene&) = delete;
    PhysicsScene& operator=(const PhysicsScene&) = delete;

    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            world.Frame(1.0 / 60.0);
    }
    void Seconds(float s) { Frames(static_cast<int>(s * 60.0f + 0.5f)); }

    // A static box; `pitch` (degrees about x) tilts it so +z climbs for negative pitch.
    GameObject& Box(const std::string& name, glm::vec3 pos, glm::vec3 size, float pitchDeg = 0.0f,
                    std::string tag = "Untagged") {
        auto o = world.CreateObject(name);
        o->SetTag(std::move(tag));
        o->transform().localPosition = pos;
        o->transform().localRotation = glm::angleAxis(glm::radians(pitchDeg), glm::vec3(1, 0, 0));
        o->AddComponent<BoxCollider>()->size = size;
        return *o;
    }
    GameObject& Ground(float y = 0.0f) { return Box("Ground", {0, y - 0.5f, 0}, {400, 1, 400}); }

    // A dynamic box body.
    Rigidbody& Body(const std::string& name, glm::vec3 pos, glm::vec3 size = glm::vec3(1.0f),
                    float mass = 1.0f) {
        auto o = world.CreateObject(name);
        o->transform().localPosition = pos;
        o->AddComponent<BoxCollider>()->size = size;
        auto rb = o->AddComponent<Rigidbody>();
        rb->mass = mass;
        return *rb;
    }

    struct Truck {
        GameObject* root = nullptr;
        Rigidbody* rb = nullptr;
        std::array<WheelCollider*, 4> wheels{};  // front left, front right, rear left, rear right
        void Motor(float t) {
            for (auto* w : wheels)
                w->motorTorque = t;
        }
        void Brake(float t) {
            for (auto* w : wheels)
                w->brakeTorque = t;
        }
        void Steer(float deg) { wheels[0]->steerAngle = wheels[1]->steerAngle = deg; }
        void Preset(const std::string& p) {
            for (auto* w : wheels)
                w->SetFrictionPreset(p);
        }
        float forwardSpeed() const { return glm::dot(rb->velocity(), root->transform().forward()); }
        bool allGrounded() const {
            for (auto* w : wheels)
                if (!w->isGrounded()) return false;
            return true;
        }
    };

    // A 2000 kg box truck, 4 m long, wheels 2.8 m apart and 1.8 m across, facing +z.
    Truck MakeTruck(glm::vec3 pos, float yawDeg = 0.0f, float pitchDeg = 0.0f, float mass = 2000.0f) {
        Truck t;
        auto root = world.CreateObject("Truck");
        root->transform().localPosition = pos;
        root->transform().localRotation = glm::angleAxis(glm::radians(yawDeg), glm::vec3(0, 1, 0)) *
                                          glm::angleAxis(glm::radians(pitchDeg), glm::vec3(1, 0, 0));
        auto coll = world.CreateObject("COLL", root.get());
        coll->AddComponent<BoxCollider>()->size = {2.0f, 0.8f, 4.0f};
        t.rb = root->AddComponent<Rigidbody>().get();
        t.rb->mass = mass;
        t.rb->SetCenterOfMass({0.0f, -0.3f, 0.0f});
        const std::array<glm::vec3, 4> at{
            {{-0.9f, -0.2f, 1.4f}, {0.9f, -0.2f, 1.4f}, {-0.9f, -0.2f, -1.4f}, {0.9f, -0.2f, -1.4f}}};
        for (size_t i = 0; i < 4; ++i) {
            auto w = world.CreateObject("Wheel" + std::to_string(i), root.get());
            w->transform().localPosition = at[i];
            auto wc = w->AddComponent<WheelCollider>();
            wc->radius = 0.4f;
            wc->suspensionDistance = 0.3f;
            wc->spring = mass * 9.81f / 4.0f / 0.12f;
            wc->damper = 0.5f * 2.0f * std::sqrt(wc->spring * mass / 4.0f);
            wc->maxSpringForce = mass * 9.81f * 2.0f;
            wc->ResetWheelData();
            t.wheels[i] = wc.get();
        }
        t.root = root.get();
        return t;
    }

    // Members in this order: the physics world outlives the world's objects.
    PhysicsWorld physics;
    World world;
};

class PhysicsTest : public ::testing::Test, public PhysicsScene {
  protected:
    PhysicsTest() { log::SetPrinting(false); }
    ~PhysicsTest() override { log::SetPrinting(true); }
};

}  // namespace eng::test
