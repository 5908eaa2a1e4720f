// The skid-mark ring: sections, strips, the fixed mesh budget, and the wheels
// that lay them.

#include <gtest/gtest.h>

#include <cmath>
#include <glm/geometric.hpp>

#include "engine/core/log.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/mesh.h"
#include "game/challenges/effects/skidmarks.h"
#include "game/challenges/effects/wheel_skid.h"
#include "truck_world.h"

namespace {

using truck_test::TruckWorld;

constexpr glm::vec3 kUp{0.0f, 1.0f, 0.0f};

class SkidRing : public TruckWorld {
  protected:
    void SetUp() override {
        EmptyScene();
        holder = world.CreateObject("SkidmarksController");
        marks = holder->AddComponent<Skidmarks>();
        Steps(1);  // starts it
    }
    // Lays a strip along +z from z0, one section every `step` metres.
    int Strip(int sections, float z0 = 0.0f, float step = 0.3f, int last = -1) {
        for (int i = 0; i < sections; ++i)
            last = marks->AddSkidMark(glm::vec3(0, 0, z0 + step * i), kUp, 1.0f, last);
        return last;
    }
    eng::ObjectRef holder;
    std::shared_ptr<Skidmarks> marks;
};

TEST_F(SkidRing, StripSectionsSitOnTheGroundAndSpanTheMarkWidth) {
    EXPECT_EQ(marks->AddSkidMark(glm::vec3(0, 0, 0), kUp, 1.0f, -1), 0);
    EXPECT_EQ(marks->AddSkidMark(glm::vec3(0, 0, 1), kUp, 1.0f, 0), 1);
    for (int i : {0, 1}) {
        const MarkSection& s = marks->section(i);
        SCOPED_TRACE(i);
        EXPECT_NEAR(s.Pos.y, Skidmarks::GROUND_OFFSET, 1e-6f);
        EXPECT_NEAR(glm::distance(s.Posl, s.Posr), Skidmarks::MARK_WIDTH, 1e-5f);
        EXPECT_NEAR(s.Posl.z, s.Pos.z, 1e-5f);  // edges straddle the section's own point
        EXPECT_EQ(s.Tangent.w, 1.0f);
    }
    EXPECT_EQ(marks->section(0).LastIndex, -1);
    EXPECT_EQ(marks->section(1).LastIndex, 0);

    // The second section's quad joins the first one's edges to its own, facing up.
    const eng::Mesh& m = *marks->mesh();
    EXPECT_EQ(m.positions[4], marks->section(0).Posl);
    EXPECT_EQ(m.positions[7], marks->section(1).Posr);
    const glm::vec3 a = m.positions[m.indices[6]], b = m.positions[m.indices[7]],
                    c = m.positions[m.indices[8]];
    EXPECT_GT(glm::cross(b - a, c - a).y, 0.0f);
}

TEST_F(SkidRing, ASectionTooCloseToTheLastIsNotAddedEvenAfterSectionZero) {
    struct Case {
        float distance;
        bool added;
    };
    for (const Case c : {Case{0.0f, false}, Case{0.2f, false}, Case{0.249f, false}, Case{0.26f, true}}) {
        SCOPED_TRACE(c.distance);
        SetUp();
        ASSERT_EQ(Strip(1), 0);
        const int got = marks->AddSkidMark(glm::vec3(0, 0, c.distance), kUp, 1.0f, 0);
        EXPECT_EQ(got, c.added ? 1 : 0);
        EXPECT_EQ(marks->markIndex, c.added ? 2 : 1);
    }
}

TEST_F(SkidRing, OpacityBecomesTheSectionsAlpha) {
    struct Case {
        float opacity;
        int result;  // -1: refused
        int alpha;
    };
    for (const Case c : {Case{-0.01f, -1, 0}, Case{0.0f, 0, 0}, Case{0.5f, 0, 127}, Case{1.0f, 0, 255},
                         Case{3.0f, 0, 255}}) {
        SCOPED_TRACE(c.opacity);
        SetUp();
        EXPECT_EQ(marks->AddSkidMark(glm::vec3(0.0f), kUp, c.opacity, -1), c.result);
        if (c.result >= 0) {
            EXPECT_EQ(marks->section(0).Colour.w, c.alpha);
        }
    }
}

TEST_F(SkidRing, TheRingOverwritesItsOldestMarksWithinAFixedMesh) {
    const eng::Mesh& m = *marks->mesh();
    const size_t vertices = m.positions.size(), indices = m.indices.size();
    EXPECT_EQ(vertices, 4u * Skidmarks::MAX_MARKS);
    EXPECT_EQ(indices, 6u * Skidmarks::MAX_MARKS);

    int last = Strip(Skidmarks::MAX_MARKS);
    EXPECT_EQ(last, Skidmarks::MAX_MARKS - 1);
    EXPECT_EQ(marks->markIndex, 0);
    const float on = 0.3f * Skidmarks::MAX_MARKS;
    last = Strip(3, on, 0.3f, last);  // the strip goes on over its own beginning
    EXPECT_EQ(last, 2);
    EXPECT_EQ(marks->markIndex, 3);
    EXPECT_NEAR(marks->section(0).Pos.z, on, 1e-3f);
    EXPECT_EQ(marks->section(0).LastIndex, Skidmarks::MAX_MARKS - 1);
    EXPECT_NEAR(marks->section(3).Pos.z, 0.9f, 1e-4f);  // the oldest left
    EXPECT_EQ(m.positions.size(), vertices);
    EXPECT_EQ(m.indices.size(), indices);

    // A fresh strip over an old section leaves no quad of the old one behind.
    marks->AddSkidMark(glm::vec3(50, 0, 0), kUp, 1.0f, -1);
    for (int k = 0; k < 6; ++k)
        EXPECT_EQ(m.indices[3 * 6 + k], 0u);
}

TEST_F(SkidRing, MovingAlongTheNormalKeepsTheStripsWayAcross) {
    const int first = Strip(2);
    const glm::vec4 across = marks->section(first).Tangent;
    // Straight up a wall whose normal is the way the wheel moves: no cross product.
    const int up = marks->AddSkidMark(glm::vec3(0, 1, 0.3f), kUp, 1.0f, first);
    ASSERT_NE(up, first);
    const MarkSection& s = marks->section(up);
    EXPECT_EQ(s.Tangent, across);
    EXPECT_FALSE(std::isnan(s.Posl.x) || std::isnan(s.Posr.x));
    EXPECT_NEAR(glm::distance(s.Posl, s.Posr), Skidmarks::MARK_WIDTH, 1e-5f);

    // A strip's first step straight along the normal has no tangent to keep: any way across.
    SetUp();
    Strip(1);
    const int lone = marks->AddSkidMark(glm::vec3(0, 1, 0), kUp, 1.0f, 0);
    EXPECT_NEAR(glm::dot(glm::vec3(marks->section(lone).Tangent), kUp), 0.0f, 1e-5f);
    EXPECT_NEAR(glm::distance(marks->section(lone).Posl, marks->section(lone).Posr), Skidmarks::MARK_WIDTH,
                1e-5f);
}

TEST_F(SkidRing, AnIndexTheRingNeverGaveStartsANewStrip) {
    for (int bad : {-7, Skidmarks::MAX_MARKS, 1 << 30}) {
        SCOPED_TRACE(bad);
        SetUp();
        EXPECT_EQ(marks->AddSkidMark(glm::vec3(0.0f), kUp, 1.0f, bad), 0);
        EXPECT_EQ(marks->section(0).LastIndex, -1);
    }
}

// A truck put back on the road while its tyres slide: its next mark starts a
// strip where it is instead of a stripe from where it was.
TEST_F(SkidRing, ASectionFarFromTheLastStartsANewStrip) {
    const int last = Strip(3);
    const int far = marks->AddSkidMark(glm::vec3(0, 0, 40), kUp, 1.0f, last);
    EXPECT_EQ(marks->section(far).LastIndex, -1);
    const int near = marks->AddSkidMark(glm::vec3(0, 0, 41), kUp, 1.0f, far);
    EXPECT_EQ(marks->section(near).LastIndex, far);
}

TEST_F(SkidRing, TheMeshChangesOncePerFrameAndOnlyWhenMarked) {
    const eng::Mesh& m = *marks->mesh();
    Steps(1);
    const uint64_t quiet = m.version();
    Steps(3);
    EXPECT_EQ(m.version(), quiet);
    Strip(5);
    Steps(1);
    EXPECT_EQ(m.version(), quiet + 1);
    EXPECT_TRUE(marks->haveSetBounds);
    EXPECT_LE(m.boundsMin().x, -4999.0f);
    EXPECT_GE(m.boundsMax().y, 4999.0f);
}

TEST_F(TruckWorld, SkidmarksAwayFromTheOriginMoveThere) {
    EmptyScene();
    eng::log::Capture log;
    eng::ObjectRef o = world.CreateDetached("SkidmarksController");
    o->transform().localPosition = glm::vec3(3, 4, 5);
    o->AddComponent<Skidmarks>();
    world.Spawn(o);
    EXPECT_TRUE(log.Contains("Skidmarks transform must be at 0,0,0. Setting it to zero now."));
    EXPECT_EQ(o->transform().position(), glm::vec3(0.0f));
}

TEST(WheelSkidAmount, SlideAndSpinAgainstTheThreshold) {
    struct Case {
        float sideways, forward, surface;
        bool marks;
    };
    const Case cases[] = {
        {0.49f, 0.0f, 0.0f, false},   // a slow slide leaves nothing
        {0.5f, 0.0f, 0.0f, true},     // from half a metre a second it does
        {-0.5f, 0.0f, 0.0f, true},    // either way
        {0.0f, 5.0f, 5.0f, false},    // rolling clean
        {0.0f, 0.0f, 0.004f, false},  // a creeping tyre
        {0.0f, 0.0f, 0.006f, true},   // spinning on the spot
        {0.0f, 5.0f, 5.02f, true},    // wheelspin at 5 m/s
        {0.0f, 12.0f, 2.0f, false},   // from 10 m/s spin does not count
        {0.0f, 3.0f, 0.0f, true},     // a locked wheel sliding
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.sideways << " " << c.forward << " " << c.surface);
        EXPECT_EQ(SkidAmount(c.sideways, c.forward, c.surface) >= WheelSkid::SKID_FX_SPEED, c.marks);
    }
}

// A whole truck standing on flat ground marks nothing; shoved
// sideways its wheels lay strips, one per wheel.
TEST_F(TruckWorld, ATruckSlidingSidewaysLaysOneStripPerWheel) {
    EmptyScene();
    world.CreateObject("SkidmarksController")->AddComponent<Skidmarks>();
    Flat();
    eng::ObjectRef car = Spawn("Jeep_03", glm::vec3(0, 0.0f, 0));
    Controller(car).vehicleIsActive = false;
    Seconds(2);
    auto* marks = world.Find("SkidmarksController")->GetComponent<Skidmarks>();
    EXPECT_EQ(marks->markIndex, 0);

    Body(car).SetVelocity(car->transform().right() * 6.0f);
    Seconds(0.5);
    std::vector<WheelSkid*> wheels;
    car->GetComponentsInChildren(wheels);
    ASSERT_EQ(wheels.size(), Controller(car).wheels.size());
    EXPECT_GE(marks->markIndex, static_cast<int>(2 * wheels.size()));
    int strips = 0;
    for (int i = 0; i < marks->markIndex; ++i)
        strips += marks->section(i).LastIndex == -1;
    EXPECT_EQ(strips, static_cast<int>(wheels.size()));
    for (int i = 0; i < marks->markIndex; ++i)
        EXPECT_NEAR(marks->section(i).Pos.y, Skidmarks::GROUND_OFFSET + 0.05f,
                    0.05f);  // over the drawn ground

    Seconds(3);  // stopped again: the strips end
    for (WheelSkid* w : wheels)
        EXPECT_EQ(w->lastSkid, -1);
}

TEST_F(TruckWorld, ATruckSlidingThroughWaterLeavesNoMarks) {
    EmptyScene();
    world.CreateObject("SkidmarksController")->AddComponent<Skidmarks>();
    Flat(1200.0f, 300.0f, "water");
    eng::ObjectRef car = Spawn("Jeep_03", glm::vec3(0, 0.0f, 0));
    Controller(car).vehicleIsActive = false;
    Seconds(1);
    Body(car).SetVelocity(car->transform().right() * 6.0f);
    Seconds(0.5);
    EXPECT_EQ(world.Find("SkidmarksController")->GetComponent<Skidmarks>()->markIndex, 0);
}

}  // namespace
