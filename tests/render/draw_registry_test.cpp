#include <gtest/gtest.h>

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/game_object.h"
#include "engine/render/backend.h"
#include "engine/render/draw_list.h"
#include "engine/render/frame_stats.h"
#include "engine/render/render_registry.h"
#include "engine/render/shapes.h"
#include "engine/render/textures.h"
#include "tests/render/render_fixture.h"

namespace eng {
namespace {

using test::RenderWorld;

// A camera looking down +Z at a row of props: eight boxes of two colours on
// sand, one of them mirrored, a plank painted with mud, and a sphere.
const char* kRow = R"({ "objects": [
  { "name": "Cam", "position": [0, 2, -12], "components": [ { "type": "Camera" } ] },
  { "name": "Props", "components": [], "children": [
    { "name": "B0", "position": [-4, 0, 0], "components": [ { "type": "MeshRenderer", "texture": "sand" } ] },
    { "name": "B1", "position": [-3, 0, 0], "components": [ { "type": "MeshRenderer", "texture": "sand", "color": [1, 0, 0, 1] } ] },
    { "name": "B2", "position": [-2, 0, 0], "components": [ { "type": "MeshRenderer", "texture": "sand" } ] },
    { "name": "B3", "position": [-1, 0, 0], "components": [ { "type": "MeshRenderer", "texture": "sand", "color": [1, 0, 0, 1] } ] },
    { "name": "B4", "position": [0, 0, 0], "components": [ { "type": "MeshRenderer", "texture": "sand" } ] },
    { "name": "B5", "position": [1, 0, 0], "components": [ { "type": "MeshRenderer", "texture": "sand" } ] },
    { "name": "B6", "position": [2, 0, 0], "components": [ { "type": "MeshRenderer", "texture": "sand" } ] },
    { "name": "Flipped", "position": [3, 0, 0], "scale": [-1, 1, 1], "components": [ { "type": "MeshRenderer", "texture": "sand" } ] },
    { "name": "Plank", "position": [0, 0, 3], "components": [ { "type": "MeshRenderer", "texture": "sand", "decalTexture": "body_mud_2" } ] },
    { "name": "Ball", "position": [0, 0, 6], "components": [ { "type": "MeshRenderer", "mesh": "sphere" } ] }
  ] }
] })";

size_t ItemsIn(const std::vector<DrawBatch>& batches) {
    size_t n = 0;
    for (const DrawBatch& b : batches)
        n += b.count;
    return n;
}

// Colour and pose travel per instance; mesh, textures and winding split batches.
TEST_F(RenderWorld, PropsOfOneMeshAndTextureAreOneBatchWhateverTheirColour) {
    LoadText("Row", kRow);
    FrameData frame;
    BuildFrame(world, 640, 360, frame);
    ASSERT_EQ(frame.cameras.size(), 1u);
    const CameraView& v = frame.cameras[0];
    ASSERT_EQ(v.opaque.size(), 10u);
    EXPECT_EQ(v.opaqueBatches.size(), 4u);  // the seven boxes, the flipped one, the muddy plank, the ball
    EXPECT_EQ(ItemsIn(v.opaqueBatches), v.opaque.size());
    uint32_t largest = 0;
    for (const DrawBatch& b : v.opaqueBatches)
        largest = std::max(largest, b.count);
    EXPECT_EQ(largest, 7u);
    for (const DrawBatch& b : v.opaqueBatches)
        for (uint32_t i = b.first; i < b.first + b.count; ++i) {
            EXPECT_EQ(v.opaque[i]->meshId, v.opaque[b.first]->meshId);
            EXPECT_EQ(v.opaque[i]->decalTexture, v.opaque[b.first]->decalTexture);
            EXPECT_EQ(v.opaque[i]->mirrored, v.opaque[b.first]->mirrored);
        }
    // The shadow pass asks only for the mesh and the winding: the plank joins the boxes.
    EXPECT_EQ(frame.shadowBatches.size(), 3u);
    EXPECT_EQ(ItemsIn(frame.shadowBatches), 10u);
    // One call per batch, plus the sky.
    EXPECT_EQ(CountSceneDraws(frame).drawCalls, 1 + 4 + 3);
    EXPECT_EQ(frame.items.size(), 10u);  // each made once, for both passes
}

// What a frame reads follows every change made between frames, without any
// walk of the hierarchy: enabling, activation, a swapped mesh, a moved
// parent, a renamed texture, a colour.
TEST_F(RenderWorld, TheDrawListFollowsChangesMadeBetweenFrames) {
    LoadText("Row", kRow);
    FrameData frame;
    auto drawn = [&] {
        BuildFrame(world, 640, 360, frame);
        return frame.cameras.at(0).opaque.size();
    };
    auto itemOf = [&](const char* name) -> const DrawItem* {
        const glm::vec3 at = world.Find(name)->transform().position();
        for (const DrawItem* d : frame.cameras.at(0).opaque)
            if (glm::length(glm::vec3(d->model[3]) - at) < 1e-4f) return d;
        return nullptr;
    };
    ASSERT_EQ(drawn(), 10u);
    const size_t registered = RenderRegistry::Of(world).meshes.size();

    auto* ball = world.Find("Ball")->GetComponent<MeshRenderer>();
    ball->SetEnabled(false);
    EXPECT_EQ(drawn(), 9u);
    EXPECT_EQ(RenderRegistry::Of(world).meshes.size(), registered - 1);
    ball->SetEnabled(true);
    world.Find("Props/B0")->SetActive(false);
    EXPECT_EQ(drawn(), 9u);
    world.Find("Props")->SetActive(false);
    EXPECT_EQ(drawn(), 0u);
    EXPECT_EQ(RenderRegistry::Of(world).meshes.size(), registered - 10);
    world.FindByPath("Props")->SetActive(true);
    world.FindByPath("Props/B0")->SetActive(true);
    EXPECT_EQ(drawn(), 10u);

    // The parent moves: every child's cached pose follows.
    world.Find("Props")->transform().localPosition.y = 1.5f;
    drawn();
    ASSERT_NE(itemOf("Props/B4"), nullptr);
    EXPECT_NEAR(itemOf("Props/B4")->model[3].y, 1.5f, 1e-5f);
    // A child written directly, through its public fields.
    world.Find("Props/B4")->transform().localPosition.y = 0.5f;
    drawn();
    EXPECT_NEAR(itemOf("Props/B4")->model[3].y, 2.0f, 1e-5f);

    // A builder hands the filter a new mesh; a renderer changes shape by name.
    auto* plank = world.Find("Props/Plank")->GetComponent<MeshRenderer>();
    plank->mesh = "";
    auto rebuilt = std::make_shared<Mesh>(*BuiltinMesh("cylinder"));
    world.Find("Props/Plank")->AddComponent<MeshFilter>()->mesh = rebuilt;
    drawn();
    ASSERT_NE(itemOf("Props/Plank"), nullptr);
    EXPECT_EQ(itemOf("Props/Plank")->meshId, rebuilt->renderId());
    auto swapped = std::make_shared<Mesh>(*BuiltinMesh("box"));
    world.Find("Props/Plank")->GetComponent<MeshFilter>()->mesh = swapped;
    drawn();
    EXPECT_EQ(itemOf("Props/Plank")->meshId, swapped->renderId());
    ball->mesh = "cone";
    drawn();
    EXPECT_EQ(itemOf("Ball")->meshId, BuiltinMesh("cone")->renderId());

    // Textures and colours, by id and value.
    plank->texture = "mud";
    plank->color = {0.2f, 0.4f, 0.6f, 1.0f};
    drawn();
    EXPECT_EQ(itemOf("Props/Plank")->mainTexture, TextureIdOf("mud"));
    EXPECT_EQ(itemOf("Props/Plank")->color, glm::vec4(0.2f, 0.4f, 0.6f, 1.0f));
    plank->sharedMaterial = std::make_shared<Material>();
    plank->sharedMaterial->texture = "ice";
    drawn();
    EXPECT_EQ(itemOf("Props/Plank")->mainTexture, TextureIdOf("ice"));
    EXPECT_EQ(itemOf("Props/Plank")->decalTexture, 0);
}

TEST(TransformCache, WorldMatrixFollowsLocalFieldsParentsAndReparenting) {
    World world;
    auto root = world.CreateObject("Root");
    auto child = world.CreateObject("Child", root.get());
    auto other = world.CreateObject("Other");
    child->transform().localPosition = {1, 0, 0};
    const uint64_t before = child->transform().worldVersion();
    EXPECT_EQ(child->transform().worldVersion(), before);  // unchanged: the same version
    root->transform().localRotation = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
    EXPECT_NE(child->transform().worldVersion(), before);
    EXPECT_NEAR(child->transform().WorldMatrix()[3].z, -1.0f, 1e-5f);
    other->transform().localPosition = {0, 5, 0};
    child->SetParent(other.get(), false);
    EXPECT_NEAR(child->transform().WorldMatrix()[3].y, 5.0f, 1e-5f);
    EXPECT_NEAR(child->transform().WorldMatrix()[3].x, 1.0f, 1e-5f);
    // The cached matrix is the one the pose gives.
    const glm::mat4 fresh = other->transform().LocalMatrix() * child->transform().LocalMatrix();
    EXPECT_EQ(child->transform().WorldMatrix(), fresh);
    world.Shutdown();
}

}  // namespace
}  // namespace eng

namespace eng {
namespace {

// Headless runs count the HUD through the null canvas: it must batch as the
// GL canvas does (a new call where the texture or the clip changes).
TEST(NullCanvas, CountsCallsAsTheGlCanvasBatchesThem) {
    auto backend = MakeNullBackend(640, 360);
    Canvas2D& c = backend->canvas();
    const uint8_t px[16] = {};
    const TextureHandle a = c.CreateTexture(2, 2, px), b = c.CreateTexture(2, 2, px);
    c.DrawQuad({0, 0, 10, 10}, a, {0, 0, 1, 1}, {1, 1, 1, 1});
    c.DrawQuad({10, 0, 10, 10}, a, {0, 0, 1, 1}, {1, 1, 1, 1});  // same texture: same call
    c.DrawQuad({20, 0, 10, 10}, b, {0, 0, 1, 1}, {1, 1, 1, 1});  // 2
    c.PushClip({0, 0, 50, 50});
    c.DrawQuad({0, 0, 10, 10}, b, {0, 0, 1, 1}, {1, 1, 1, 1});  // 3: clipped now
    c.PushClip({100, 100, 10, 10});
    c.DrawQuad({0, 0, 10, 10}, b, {0, 0, 1, 1}, {1, 1, 1, 1});  // clipped away: nothing
    c.PopClip();
    c.PopClip();
    c.DrawRect({0, 0, 5, 5}, {1, 0, 0, 1});  // 4: white, unclipped
    c.DestroyTexture(a);
    c.DrawQuad({0, 0, 5, 5}, a, {0, 0, 1, 1}, {1, 1, 1, 1});  // a gone: white too, same call
    RenderStats stats;
    backend->DrawCanvas(640, 360, stats);
    EXPECT_EQ(stats.drawCalls, 4);
    EXPECT_EQ(stats.triangles, 2 * 6);
    RenderStats next;
    backend->DrawCanvas(640, 360, next);
    EXPECT_EQ(next.drawCalls, 0);  // the queue empties with each frame
}

}  // namespace
}  // namespace eng
