#include <gtest/gtest.h>

#include "engine/render/draw_list.h"
#include "engine/render/render_tier.h"
#include "tests/render/render_fixture.h"

namespace eng {
namespace {

using test::RenderWorld;

// The tier is process-wide: every test leaves it as it found it.
struct TierScope {
    explicit TierScope(RenderTier tier) { SetRenderTier(tier); }
    ~TierScope() { SetRenderTier(RenderTier::High); }
};

// Fog from 60 to 400 m; one box close by, one at 300 m.
const char* kFarAndNear = R"({ "objects": [
  { "name": "Settings", "components": [ { "type": "RenderSettings", "fogStart": 60, "fogEnd": 400 } ] },
  { "name": "Cam", "components": [ { "type": "Camera" } ] },
  { "name": "Near", "position": [0, 0, 20], "components": [ { "type": "MeshRenderer" } ] },
  { "name": "Far", "position": [0, 0, 300], "components": [ { "type": "MeshRenderer" } ] }
] })";

TEST_F(RenderWorld, TheTierSetsShadowsFogDistanceAndScaleFromTheNextFrameOn) {
    LoadText("Tiers", kFarAndNear);
    struct Case {
        RenderTier tier;
        int shadowMap, taps;
        float fogStart, fogEnd, scale;
        size_t drawn;
    };
    const Case cases[] = {
        {RenderTier::High, 2048, 9, 60.0f, 400.0f, 1.0f, 2u},
        {RenderTier::Low, 1024, 1, 36.0f, 240.0f, 0.7f, 1u},   // the far box is inside the fog whole
        {RenderTier::High, 2048, 9, 60.0f, 400.0f, 1.0f, 2u},  // and back, live
    };
    FrameData frame;
    for (const Case& c : cases) {
        TierScope scope(c.tier);
        BuildFrame(world, 640, 360, frame);
        const Environment& e = frame.environment;
        EXPECT_EQ(e.shadowMapSize, c.shadowMap);
        EXPECT_EQ(e.shadowTaps, c.taps);
        EXPECT_FLOAT_EQ(e.fogStart, c.fogStart);
        EXPECT_FLOAT_EQ(e.fogEnd, c.fogEnd);
        EXPECT_FLOAT_EQ(frame.renderScale, c.scale);
        ASSERT_EQ(frame.cameras.size(), 1u);
        EXPECT_EQ(frame.cameras[0].opaque.size(), c.drawn);
    }
}

// A box as big as a hill 300 m off reaches into the drawn range and stays.
TEST_F(RenderWorld, TheLowTierKeepsWhatReachesIntoItsDrawDistance) {
    LoadText("Hill", kFarAndNear);
    world.Find("Far")->GetComponent<MeshRenderer>()->size = glm::vec3(200.0f);
    TierScope scope(RenderTier::Low);
    FrameData frame;
    BuildFrame(world, 640, 360, frame);
    EXPECT_EQ(frame.cameras[0].opaque.size(), 2u);
}

}  // namespace
}  // namespace eng
