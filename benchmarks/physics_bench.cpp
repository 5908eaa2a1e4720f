// Cost of one fixed step (1/60 s) for 1 and 8 box trucks on a 256 x 256
// heightfield: through the engine (a World frame with the physics layer and
// its wheel components) beside the same scene stepped directly in Bullet with
// a hand-written raycast vehicle; then the same with a trailer on a hinge
// behind every truck, as trailer and tow levels have; then with 1,600 static
// rocks standing on the field in both, as a level's props do. Prints the
// ratios engine / raw at the end.

#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/physics.h"

namespace {

constexpr int kSize = 256;
constexpr float kCell = 1.0f;
constexpr float kMass = 2000.0f;
constexpr int kSubSteps = 2;
constexpr float kDt = 1.0f / 60.0f;
constexpr float kRadius = 0.4f, kSusp = 0.3f;
const float kSpring = kMass * 9.81f / 4.0f / 0.12f;
const float kDamper = 0.35f * 2.0f * std::sqrt(kSpring * kMass / 4.0f);
// The trucks drive in circles (front wheels steered), so a long run stays on the field.
constexpr float kSteerDeg = 15.0f;
// Both drivers hold about this speed, so every step of a long run costs the same.
constexpr float kCruise = 5.0f;
float Throttle(float speed) {
    return speed < kCruise ? 300.0f : 0.0f;
}
const std::array<btVector3, 4> kWheelAt{
    {{-0.9f, -0.2f, 1.4f}, {0.9f, -0.2f, 1.4f}, {-0.9f, -0.2f, -1.4f}, {0.9f, -0.2f, -1.4f}}};

// Gentle rolling hills, 0..2 m.
std::vector<float> Heights() {
    std::vector<float> h(size_t(kSize) * kSize);
    for (int z = 0; z < kSize; ++z)
        for (int x = 0; x < kSize; ++x)
            h[size_t(z) * kSize + size_t(x)] =
                1.0f + 0.5f * std::sin(float(x) * 0.05f) + 0.5f * std::cos(float(z) * 0.07f);
    return h;
}

glm::vec3 TruckStart(int i) {
    return {30.0f + 50.0f * float(i % 4), 4.5f, 30.0f + 60.0f * float(i / 4)};
}

// Static rocks on a 40 x 40 grid 6 m apart, each half sunk into the ground
// (both scenes place the same ones).
constexpr int kPropGrid = 40;
constexpr float kPropSpacing = 6.0f, kPropRadius = 0.4f;
glm::vec3 PropAt(int i) {
    const int x = i % kPropGrid, z = i / kPropGrid;
    const float px = 8.0f + kPropSpacing * float(x) + 3.0f * float(z % 2),
                pz = 8.0f + kPropSpacing * float(z);
    const float ground = 1.0f + 0.5f * std::sin(px * 0.05f) + 0.5f * std::cos(pz * 0.07f);
    return {px, ground, pz};
}

// A trailer: a box 5 m behind the truck, hitched by a hinge about the
// vertical at the point halfway between them.
constexpr float kTrailerMass = 800.0f;
constexpr float kTrailerBack = 5.0f;  // m from the truck's origin to the trailer's
const btVector3 kTrailerHalf(0.9f, 0.5f, 1.6f);

// --- through the engine -------------------------------------------------------------------

struct EngineScene {
    eng::PhysicsWorld physics;
    eng::World world;
    std::vector<eng::WheelCollider*> wheels;
    std::vector<eng::Rigidbody*> bodies;

    explicit EngineScene(int trucks, bool trailers = false, int props = 0) {
        world.SetPhysics(&physics);
        world.SetService<eng::PhysicsWorld>(&physics);
        auto ground = world.CreateObject("Ground");
        ground->AddComponent<eng::TerrainCollider>()->SetHeights(kSize, kSize, kCell, Heights());
        for (int i = 0; i < props; ++i) {
            auto rock = world.CreateObject("Rock", ground.get());
            rock->transform().localPosition = PropAt(i);
            rock->AddComponent<eng::SphereCollider>()->radius = kPropRadius;
        }
        for (int i = 0; i < trucks; ++i) {
            auto root = world.CreateObject("Truck" + std::to_string(i));
            root->transform().localPosition = TruckStart(i);
            auto coll = world.CreateObject("COLL", root.get());
            coll->AddComponent<eng::BoxCollider>()->size = {2.0f, 0.8f, 4.0f};
            auto rb = root->AddComponent<eng::Rigidbody>();
            rb->mass = kMass;
            rb->SetCenterOfMass({0.0f, -0.3f, 0.0f});
            bodies.push_back(rb.get());
            for (size_t k = 0; k < 4; ++k) {
                auto w = world.CreateObject("Wheel" + std::to_string(k), root.get());
                w->transform().localPosition = glm::vec3(kWheelAt[k].x(), kWheelAt[k].y(), kWheelAt[k].z());
                auto wc = w->AddComponent<eng::WheelCollider>();
                wc->radius = kRadius;
                wc->suspensionDistance = kSusp;
                wc->spring = kSpring;
                wc->damper = kDamper;
                wc->maxSpringForce = kMass * 9.81f * 2.0f;
                wc->ResetWheelData();
                wc->motorTorque = 300.0f;
                if (k < 2) wc->steerAngle = kSteerDeg;
                wheels.push_back(wc.get());
            }
            if (!trailers) continue;
            auto trailer = world.CreateObject("Trailer" + std::to_string(i));
            trailer->transform().localPosition = TruckStart(i) - glm::vec3(0.0f, 0.0f, kTrailerBack);
            trailer->AddComponent<eng::BoxCollider>()->size =
                2.0f * glm::vec3(kTrailerHalf.x(), kTrailerHalf.y(), kTrailerHalf.z());
            trailer->AddComponent<eng::Rigidbody>()->mass = kTrailerMass;
            auto hinge = trailer->AddComponent<eng::HingeJoint>();
            hinge->anchor = glm::vec3(0.0f, 0.0f, kTrailerBack * 0.5f);
            hinge->axis = glm::vec3(0.0f, 1.0f, 0.0f);
            hinge->SetConnectedBody(rb);
        }
        for (int i = 0; i < 120; ++i)
            world.Frame(kDt);  // settled and rolling
    }
    ~EngineScene() { world.Shutdown(); }
    void Step() {
        for (size_t t = 0; t < bodies.size(); ++t) {
            const float torque = Throttle(glm::length(bodies[t]->velocity()));
            for (size_t k = 0; k < 4; ++k)
                wheels[t * 4 + k]->motorTorque = torque;
        }
        world.Frame(kDt);
    }
};

// --- raw Bullet with a hand-written raycast vehicle -------------------------------------

struct RawWheel {
    btVector3 local;
    float omega = 0.0f;
    bool hit = false;
    btVector3 point, fwd, side, app;
    float maxT = 0, maxL = 0, maxS = 0, accL = 0, accS = 0, mL = 0, mS = 0;
};

struct RawTruck {
    std::unique_ptr<btBoxShape> box;
    std::unique_ptr<btCompoundShape> shape;
    std::unique_ptr<btRigidBody> body;
    std::array<RawWheel, 4> wheels;
    std::unique_ptr<btBoxShape> trailerBox;
    std::unique_ptr<btRigidBody> trailer;
    std::unique_ptr<btHingeConstraint> hitch;
};

struct NotSelf : btCollisionWorld::ClosestRayResultCallback {
    NotSelf(const btVector3& a, const btVector3& b, const btCollisionObject* s)
        : ClosestRayResultCallback(a, b), self(s) {}
    bool needsCollision(btBroadphaseProxy* p) const override {
        return p->m_clientObject != self && ClosestRayResultCallback::needsCollision(p);
    }
    const btCollisionObject* self;
};

struct RawScene {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    std::vector<float> heights = Heights();
    std::unique_ptr<btHeightfieldTerrainShape> terrain;
    std::unique_ptr<btCollisionObject> ground;
    std::vector<std::unique_ptr<RawTruck>> trucks;
    std::unique_ptr<btSphereShape> rock;
    std::vector<std::unique_ptr<btCollisionObject>> rocks;

    explicit RawScene(int n, bool trailers = false, int props = 0) {
        world.setGravity(btVector3(0, -9.81f, 0));
        world.getSolverInfo().m_solverMode &= ~SOLVER_RANDMIZE_ORDER;
        world.setForceUpdateAllAabbs(false);  // as the engine sets it
        const float lo = *std::min_element(heights.begin(), heights.end());
        const float hi = *std::max_element(heights.begin(), heights.end());
        terrain = std::make_unique<btHeightfieldTerrainShape>(kSize, kSize, heights.data(), 1.0f, lo, hi, 1,
                                                              PHY_FLOAT, false);
        terrain->setLocalScaling(btVector3(kCell, 1, kCell));
        ground = std::make_unique<btCollisionObject>();
        ground->setCollisionShape(terrain.get());
        const float half = float(kSize - 1) * kCell * 0.5f;
        ground->setWorldTransform(
            btTransform(btQuaternion::getIdentity(), btVector3(half, (lo + hi) * 0.5f, half)));
        world.addCollisionObject(ground.get());
        rock = std::make_unique<btSphereShape>(kPropRadius);
        for (int i = 0; i < props; ++i) {
            auto o = std::make_unique<btCollisionObject>();
            o->setCollisionShape(rock.get());
            const glm::vec3 p = PropAt(i);
            o->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z)));
            o->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
            // As a careful Bullet user would: still, so Bullet leaves its bounds alone.
            o->setActivationState(ISLAND_SLEEPING);
            world.addCollisionObject(o.get(), btBroadphaseProxy::StaticFilter,
                                     btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
            rocks.push_back(std::move(o));
        }
        for (int i = 0; i < n; ++i) {
            auto t = std::make_unique<RawTruck>();
            t->box = std::make_unique<btBoxShape>(btVector3(1.0f, 0.4f, 2.0f));
            t->shape = std::make_unique<btCompoundShape>();
            t->shape->addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(0, 0.3f, 0)),
                                    t->box.get());
            btVector3 inertia;
            t->shape->calculateLocalInertia(kMass, inertia);
            t->body = std::make_unique<btRigidBody>(
                btRigidBody::btRigidBodyConstructionInfo(kMass, nullptr, t->shape.get(), inertia));
            const glm::vec3 p = TruckStart(i);
            t->body->setWorldTransform(
                btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y - 0.3f, p.z)));
            t->body->setActivationState(DISABLE_DEACTIVATION);
            world.addRigidBody(t->body.get());
            for (size_t k = 0; k < 4; ++k)
                t->wheels[k].local = kWheelAt[k] + btVector3(0, 0.3f, 0);
            if (trailers) {
                t->trailerBox = std::make_unique<btBoxShape>(kTrailerHalf);
                btVector3 trailerInertia;
                t->trailerBox->calculateLocalInertia(kTrailerMass, trailerInertia);
                t->trailer = std::make_unique<btRigidBody>(btRigidBody::btRigidBodyConstructionInfo(
                    kTrailerMass, nullptr, t->trailerBox.get(), trailerInertia));
                t->trailer->setWorldTransform(
                    btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z - kTrailerBack)));
                t->trailer->setActivationState(DISABLE_DEACTIVATION);
                world.addRigidBody(t->trailer.get());
                const btVector3 axis(0, 1, 0);
                t->hitch = std::make_unique<btHingeConstraint>(
                    *t->trailer, *t->body, btVector3(0, 0, kTrailerBack * 0.5f),
                    btVector3(0, 0.3f, -kTrailerBack * 0.5f), axis, axis);
                world.addConstraint(t->hitch.get(), true);
            }
            trucks.push_back(std::move(t));
        }
        for (int i = 0; i < 120; ++i)
            Step();
    }

    static float Curve(float x) {
        if (x <= 1.0f) return x * (2.0f - x);
        const float t = std::min((x - 1.0f) * 0.5f, 1.0f);
        return 1.0f - 0.2f * t * (2.0f - t);
    }

    static float InvMass(const btRigidBody& b, const btVector3& r, const btVector3& d) {
        const btVector3 rd = r.cross(d);
        return b.getInvMass() + rd.dot(b.getInvInertiaTensorWorld() * rd);
    }

    void Wheels(RawTruck& t, float h) {
        btRigidBody& b = *t.body;
        const btTransform& tr = b.getWorldTransform();
        const btVector3 up = tr.getBasis().getColumn(1), straight = tr.getBasis().getColumn(2);
        const float steer = kSteerDeg * 3.14159265f / 180.0f;
        const btVector3 steered = straight * std::cos(steer) + up.cross(straight) * std::sin(steer);
        const btVector3 com = b.getCenterOfMassPosition();
        const float inertia = 0.5f * 20.0f * kRadius * kRadius;
        for (RawWheel& w : t.wheels) {
            const btVector3& fw = &w < &t.wheels[2] ? steered : straight;
            const btVector3 from = tr * w.local, to = from - up * (kSusp + kRadius);
            NotSelf ray(from, to, &b);
            world.rayTest(from, to, ray);
            w.hit = ray.hasHit();
            w.maxT = 0;
            if (!w.hit) continue;
            w.point = ray.m_hitPointWorld;
            const float comp = std::min((1.0f - ray.m_closestHitFraction) * (kSusp + kRadius), kSusp);
            const btVector3 r = w.point - com;
            const float vIn = -b.getVelocityInLocalPoint(r).dot(up);
            const float f = std::clamp(kSpring * comp + kDamper * vIn, 0.0f, kMass * 9.81f * 2.0f);
            b.applyImpulse(up * f * h, r);
            const btVector3 n = ray.m_hitNormalWorld;
            w.fwd = (fw - n * fw.dot(n)).normalized();
            w.side = n.cross(w.fwd);
            w.app = w.point + up * 0.2f;
            w.mL = 1.0f / InvMass(b, w.app - com, w.fwd);
            w.mS = 1.0f / InvMass(b, w.app - com, w.side);
            // The same tyre as the engine's: spin, rolling resistance, slip ratio and
            // angle through a peak-and-slide curve, static hold at walking speed.
            w.omega += Throttle(b.getLinearVelocity().length()) * h / inertia;
            const float load = f * std::max(up.dot(n), 0.0f);
            const float dSpin = 0.015f * load * kRadius * h / inertia;
            w.omega = std::abs(w.omega) <= dSpin ? 0.0f : w.omega - std::copysign(dSpin, w.omega);
            const btVector3 v = b.getVelocityInLocalPoint(w.app - com);
            const float vl = v.dot(w.fwd), vs = v.dot(w.side);
            const float floor = std::max(std::abs(vl), 0.5f);
            const float slip = (w.omega * kRadius - vl) / floor;
            const float angle = std::atan2(vs, floor) * 57.2958f;
            const float still = std::clamp(1.0f - std::sqrt(vl * vl + vs * vs) / 0.5f, 0.0f, 1.0f);
            w.maxT = load * h;
            w.maxL = w.maxT * std::max(Curve(std::abs(slip) / 0.12f), still);
            w.maxS = w.maxT * std::max(Curve(std::abs(angle) / 8.0f), still);
            w.accL = w.accS = 0;
        }
        for (int pass = 0; pass < 4; ++pass)
            for (RawWheel& w : t.wheels) {
                if (w.maxT <= 0) continue;
                const btVector3 ra = w.app - b.getCenterOfMassPosition();
                const btVector3 v = b.getVelocityInLocalPoint(ra) + b.getGravity() * h;
                const float vl = v.dot(w.fwd), vs = v.dot(w.side);
                float al = std::clamp(
                    w.accL + (w.omega * kRadius - vl) / (1.0f / w.mL + kRadius * kRadius / inertia), -w.maxL,
                    w.maxL);
                float as = std::clamp(w.accS - vs * w.mS, -w.maxS, w.maxS);
                const float tot = std::sqrt(al * al + as * as);
                if (tot > w.maxT) {
                    al *= w.maxT / tot;
                    as *= w.maxT / tot;
                }
                b.applyImpulse(w.fwd * (al - w.accL) + w.side * (as - w.accS), ra);
                w.omega -= (al - w.accL) * kRadius / inertia;
                w.accL = al;
                w.accS = as;
            }
    }

    void Step() {
        const float h = kDt / kSubSteps;
        for (int s = 0; s < kSubSteps; ++s) {
            for (auto& t : trucks)
                Wheels(*t, h);
            world.stepSimulation(h, 0, h);
        }
    }
};

void BM_EngineStep(benchmark::State& state) {
    eng::log::SetPrinting(false);
    EngineScene scene(static_cast<int>(state.range(0)));
    for (auto _ : state)
        scene.Step();
}
BENCHMARK(BM_EngineStep)->Arg(1)->Arg(8)->Unit(benchmark::kMicrosecond);

void BM_RawBulletStep(benchmark::State& state) {
    RawScene scene(static_cast<int>(state.range(0)));
    for (auto _ : state)
        scene.Step();
}
BENCHMARK(BM_RawBulletStep)->Arg(1)->Arg(8)->Unit(benchmark::kMicrosecond);

void BM_EngineStepTrailers(benchmark::State& state) {
    eng::log::SetPrinting(false);
    EngineScene scene(static_cast<int>(state.range(0)), true);
    for (auto _ : state)
        scene.Step();
}
BENCHMARK(BM_EngineStepTrailers)->Arg(1)->Arg(8)->Unit(benchmark::kMicrosecond);

void BM_RawBulletStepTrailers(benchmark::State& state) {
    RawScene scene(static_cast<int>(state.range(0)), true);
    for (auto _ : state)
        scene.Step();
}
BENCHMARK(BM_RawBulletStepTrailers)->Arg(1)->Arg(8)->Unit(benchmark::kMicrosecond);

void BM_EngineStepProps(benchmark::State& state) {
    eng::log::SetPrinting(false);
    EngineScene scene(static_cast<int>(state.range(0)), false, kPropGrid * kPropGrid);
    for (auto _ : state)
        scene.Step();
}
BENCHMARK(BM_EngineStepProps)->Arg(1)->Arg(8)->Unit(benchmark::kMicrosecond);

void BM_RawBulletStepProps(benchmark::State& state) {
    RawScene scene(static_cast<int>(state.range(0)), false, kPropGrid * kPropGrid);
    for (auto _ : state)
        scene.Step();
}
BENCHMARK(BM_RawBulletStepProps)->Arg(1)->Arg(8)->Unit(benchmark::kMicrosecond);

// Keeps each run's time per step so the ratios can be printed after the table.
class RatioReporter : public benchmark::ConsoleReporter {
  public:
    // Plain text: the report is read in logs and pipes, where colour codes are noise.
    RatioReporter() : ConsoleReporter(OO_None) {}
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs)
            if (r.error_occurred == false) perStep[r.benchmark_name()] = r.GetAdjustedCPUTime();
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> perStep;
};

}  // namespace

int main(int argc, char** argv) {
    // `physics_bench --steps N engine|raw TRUCKS`: only N steps, for instruction
    // counts under callgrind (run twice with different N; the difference is per step).
    if (argc == 5 && std::string(argv[1]) == "--steps") {
        const int n = std::atoi(argv[2]), trucks = std::atoi(argv[4]);
        eng::log::SetPrinting(false);
        if (std::string(argv[3]) == "engine") {
            EngineScene scene(trucks);
            for (int i = 0; i < n; ++i)
                scene.Step();
            int grounded = 0;
            for (auto* w : scene.wheels)
                grounded += w->isGrounded() ? 1 : 0;
            std::printf("engine: %d of %zu wheels on the ground\n", grounded, scene.wheels.size());
        } else {
            RawScene scene(trucks);
            for (int i = 0; i < n; ++i)
                scene.Step();
            int grounded = 0, all = 0;
            for (auto& t : scene.trucks)
                for (auto& w : t->wheels)
                    grounded += w.hit ? 1 : 0, ++all;
            std::printf("raw: %d of %d wheels on the ground\n", grounded, all);
        }
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const char* with : {"", "Trailers", "Props"})
        for (const char* n : {"1", "8"}) {
            // With --benchmark_repetitions the medians are compared.
            auto find = [&](const std::string& name) {
                const auto median = reporter.perStep.find(name + "_median");
                return median != reporter.perStep.end() ? median : reporter.perStep.find(name);
            };
            const auto e = find(std::string("BM_EngineStep") + with + "/" + n);
            const auto r = find(std::string("BM_RawBulletStep") + with + "/" + n);
            if (e == reporter.perStep.end() || r == reporter.perStep.end() || r->second <= 0) continue;
            const std::string what = std::string(with) == "Trailers" ? " with trailers on hinges"
                                     : std::string(with) == "Props"  ? " among 1,600 static rocks"
                                                                     : "";
            const double goal = std::string(with) == "Props" ? 1.15 : 1.2;
            const double ratio = e->second / r->second;
            std::printf(
                "physics step, %s truck(s)%s: engine %.1f us, raw Bullet %.1f us, ratio %.2fx (goal <= "
                "%.2fx) %s\n",
                n, what.c_str(), e->second, r->second, ratio, goal, ratio <= goal ? "met" : "NOT MET");
        }
    benchmark::Shutdown();
    return 0;
}
