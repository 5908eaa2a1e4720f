// Determinism, pinned: one truck driven by a fixed throttle and steering
// script for 600 fixed steps (10 s) on flat ground with a ramp, every step's
// position and rotation folded into one hash. Any change to the order of
// steps, the clocks, the physics or the truck's components that moves the
// truck by one bit changes the hash.
//
// When such a change is meant (a new tyre model, a retuned truck, a new
// Bullet), check that the trucks still drive as they should (the truck and
// level tests, the autopilot scenarios), then run
//   build/tests/game_tests --gtest_filter='TruckGolden.*'
// and put the hash it prints into kGolden below (and the end point into kEnd),
// saying in the commit why it moved; `./test --arm64` prints the arm64 hash. A hash that differs between two
// runs of the same build is a bug, never a reason to update it.

#include <gtest/gtest.h>

#include <bit>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <string>

#include "truck_world.h"

namespace {

using truck_test::TruckRig;

// Bit for bit, a drive is the same only on one kind of CPU: Debian's arm64
// builds of Bullet and of the maths library (atan2f, asinf, acosf, tanf)
// round a few results differently from their x86-64 builds. Our own code is
// built without fused multiply-adds, so the two drives part by rounding only,
// and where the truck ends is pinned for both to within a few centimetres.
#if defined(__aarch64__)
constexpr uint64_t kGolden = 0xf73789301f03f9a7;
#else
constexpr uint64_t kGolden = 0x7af612c96dcd8f4e;
#endif
constexpr glm::vec3 kEnd{30.0587f, 0.0017f, 56.1253f};
constexpr float kEndTolerance = 0.05f;  // m
constexpr int kSteps = 600;

// FNV-1a over the bits of each float, so that -0 and 0 or two NaNs differ too.
struct Fnv {
    uint64_t h = 14695981039346656037ull;
    void Add(float f) {
        const uint32_t bits = std::bit_cast<uint32_t>(f);
        for (int i = 0; i < 4; ++i) {
            h ^= (bits >> (8 * i)) & 0xffu;
            h *= 1099511628211ull;
        }
    }
};

struct Trajectory {
    uint64_t hash = 0;
    glm::vec3 end{0.0f};
};

// The script: settle, run up, a long right turn, a sharp left at part
// throttle over the ramp's foot, then hard on the brake and into reverse.
void Pedals(int step, DriveInput& in) {
    in.Acceleration = step < 60 ? 0.0f : step < 360 ? 1.0f : step < 480 ? 0.3f : -1.0f;
    in.Turns = step < 240 ? 0.0f : step < 360 ? 0.6f : step < 480 ? -1.0f : 0.0f;
}

Trajectory Drive() {
    TruckRig rig;
    rig.EmptyScene();
    DriveInput& in = rig.AddInput();
    rig.Flat();
    rig.Slope(8.0f, 40.0f, 40.0f);
    const eng::ObjectRef car = rig.Spawn("Jeep_03");
    Fnv fnv;
    for (int step = 0; step < kSteps; ++step) {
        Pedals(step, in);
        rig.Steps(1);
        const glm::vec3 p = car->transform().position();
        const glm::quat q = car->transform().rotation();
        for (float f : {p.x, p.y, p.z, q.x, q.y, q.z, q.w})
            fnv.Add(f);
    }
    return {fnv.h, car->transform().position()};
}

TEST(TruckGolden, SixHundredStepsOfAScriptedDriveGiveThePinnedHash) {
    const Trajectory first = Drive();
    // The truck went somewhere: a hash of a truck standing still pins little.
    EXPECT_GT(glm::length(first.end), 20.0f);
    EXPECT_EQ(Drive().hash, first.hash) << "two runs of one build differ: something is not deterministic";
    char got[32];
    std::snprintf(got, sizeof got, "0x%016" PRIx64, first.hash);
    EXPECT_LT(glm::length(first.end - kEnd), kEndTolerance)
        << "the truck ended at " << first.end.x << ", " << first.end.y << ", " << first.end.z;
    EXPECT_EQ(first.hash, kGolden) << "trajectory hash " << got << " (truck ended at " << first.end.x << ", "
                                   << first.end.y << ", " << first.end.z
                                   << "); if the change is meant, see the top of this file";
}

}  // namespace
