// Pieces merged into one mesh keep their shape, their lighting and their
// colour, and static props merged per material keep their place: the merge
// must not be visible.

#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <vector>

#include "engine/core/world.h"
#include "engine/render/draw_list.h"
#include "engine/render/mesh_merge.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/shapes.h"
#include "tests/render/render_fixture.h"

namespace eng {
namespace {

TEST(MeshMerge, PiecesKeepPlaceNormalsAndColourAndIndexTheirOwnVertices) {
    const Mesh box = MakeBox();
    Mesh merged;
    AppendMesh(merged, box, glm::mat4(1.0f), glm::vec4(1.0f, 0.0f, 0.0f, 1.0f));
    // A plank: squashed flat and long, turned a quarter about y, moved away.
    const glm::mat4 plank = glm::translate(glm::mat4(1.0f), glm::vec3(10, 0, 0)) *
                            glm::rotate(glm::mat4(1.0f), glm::radians(90.0f), glm::vec3(0, 1, 0)) *
                            glm::scale(glm::mat4(1.0f), glm::vec3(4.0f, 0.1f, 1.0f));
    AppendMesh(merged, box, plank, glm::vec4(0.5f));

    const size_t n = box.positions.size();
    ASSERT_EQ(merged.positions.size(), 2 * n);
    ASSERT_EQ(merged.normals.size(), 2 * n);
    ASSERT_EQ(merged.colors.size(), 2 * n);
    ASSERT_EQ(merged.indices.size(), 2 * box.indices.size());
    for (size_t i = 0; i < box.indices.size(); ++i)
        EXPECT_EQ(merged.indices[box.indices.size() + i], box.indices[i] + n);

    const glm::vec3 lo = merged.boundsMin(), hi = merged.boundsMax();
    EXPECT_NEAR(hi.x, 10.5f, 1e-4f);  // the plank's 1 m width lies along x now
    EXPECT_NEAR(lo.z, -2.0f, 1e-4f);  // and its 4 m length along z
    EXPECT_NEAR(hi.y, 0.5f, 1e-4f);   // the first box is the tallest
    for (size_t i = n; i < 2 * n; ++i) {
        // Under an uneven scale a face's normal stays square to the face.
        EXPECT_NEAR(glm::length(merged.normals[i]), 1.0f, 1e-4f);
        const glm::vec3 nb = box.normals[i - n];
        const glm::vec3 expect = glm::normalize(glm::vec3(nb.z, nb.y, -nb.x));  // the quarter turn
        EXPECT_NEAR(glm::dot(merged.normals[i], expect), 1.0f, 1e-4f) << i;
        EXPECT_EQ(merged.colors[i], glm::vec4(0.5f));
    }
    EXPECT_EQ(merged.colors[0], glm::vec4(1, 0, 0, 1));
}

// A mirror turns a triangle's corners the other way round; merged, the
// triangle must still face where its normals point, or the backface cull
// eats it.
TEST(MeshMerge, MirroredPiecesStillFaceOutwards) {
    const Mesh box = MakeBox();
    for (const glm::vec3 scale :
         {glm::vec3(1, 1, 1), glm::vec3(-1, 1, 1), glm::vec3(-2, -1, 1), glm::vec3(-1, -1, -1)}) {
        Mesh merged;
        AppendMesh(merged, box, glm::scale(glm::mat4(1.0f), scale));
        for (size_t t = 0; t < merged.indices.size(); t += 3) {
            const glm::vec3 a = merged.positions[merged.indices[t]],
                            b = merged.positions[merged.indices[t + 1]],
                            c = merged.positions[merged.indices[t + 2]];
            const glm::vec3 facing = glm::cross(b - a, c - a);
            EXPECT_GT(glm::dot(facing, merged.normals[merged.indices[t]]), 0.0f)
                << "scale " << scale.x << " " << scale.y << " " << scale.z << ", triangle " << t / 3;
        }
    }
}

using test::RenderWorld;

// Static props of two materials, with the renderers the merge must leave
// alone, under a moved and turned level root.
const char* kProps = R"({ "objects": [
  { "name": "Cam", "position": [100, 8, 15], "rotation": [10, 0, 0], "components": [ { "type": "Camera" } ] },
  { "name": "Level", "position": [100, 0, 50], "rotation": [0, 90, 0], "children": [
    { "name": "Rock", "position": [0, 0, 0], "components": [
      { "type": "MeshRenderer", "mesh": "sphere", "size": [2, 2, 2], "color": [0.5, 0.5, 0.5, 1], "isStatic": true } ] },
    { "name": "Log", "position": [4, 0, 0], "rotation": [0, 0, 90], "components": [
      { "type": "MeshRenderer", "mesh": "capsule", "size": [0.6, 4, 0.6], "color": [0.4, 0.3, 0.2, 1], "isStatic": true } ] },
    { "name": "Post", "position": [-4, 0, 0], "scale": [-1, 1, 1], "components": [
      { "type": "MeshRenderer", "mesh": "box", "size": [0.3, 3, 0.3], "isStatic": true } ] },
    { "name": "SandA", "position": [0, 0, 4], "components": [
      { "type": "MeshRenderer", "mesh": "plane", "size": [4, 1, 4], "texture": "sand", "textureScale": [2, 3, 1],
        "textureOffset": [0.25, 0.5, 0], "isStatic": true } ] },
    { "name": "SandB", "position": [0, 0, 8], "components": [
      { "type": "MeshRenderer", "mesh": "plane", "size": [4, 1, 4], "texture": "sand", "isStatic": true } ] },
    { "name": "LoneGravel", "position": [0, 0, 12], "components": [
      { "type": "MeshRenderer", "mesh": "plane", "texture": "gravel", "isStatic": true } ] },
    { "name": "Pond", "components": [
      { "type": "MeshRenderer", "mesh": "plane", "color": [0.3, 0.5, 1, 0.6], "isStatic": true } ] },
    { "name": "Painted", "components": [
      { "type": "MeshRenderer", "mesh": "box", "decalTexture": "sand", "isStatic": true } ] },
    { "name": "Crate", "components": [ { "type": "MeshRenderer", "mesh": "box" } ] },
    { "name": "Hidden", "active": false, "components": [
      { "type": "MeshRenderer", "mesh": "box", "isStatic": true } ] }
  ] }
] })";

MeshRenderer& RendererOf(World& world, const char* path) {
    GameObject* o = world.FindByPath(path);
    EXPECT_NE(o, nullptr) << path;
    return *o->GetComponent<MeshRenderer>();
}

// The world-space corners of every triangle a renderer draws, as the
// shader would place them.
std::vector<glm::vec3> Drawn(MeshRenderer& r) {
    std::vector<glm::vec3> out;
    const MeshRenderer::Drawn* d = r.Refresh();
    if (!d) return out;
    for (uint32_t i : d->mesh->indices)
        out.push_back(glm::vec3(d->model * glm::vec4(d->mesh->positions[i], 1.0f)));
    return out;
}

TEST_F(RenderWorld, StaticPropsOfOneMaterialBecomeOneMeshInTheSamePlaceAndColour) {
    LoadText("Props", kProps);
    GameObject& level = *world.FindByPath("/Level");
    std::vector<glm::vec3> before;
    size_t trianglesBefore = 0;
    for (const char* path : {"/Level/Rock", "/Level/Log", "/Level/Post"}) {
        const std::vector<glm::vec3> corners = Drawn(RendererOf(world, path));
        before.insert(before.end(), corners.begin(), corners.end());
        trianglesBefore += corners.size() / 3;
    }
    FrameData frame;
    BuildFrame(world, 640, 360, frame);
    const size_t itemsBefore = frame.items.size();

    const StaticMerge merge = MergeStaticRenderers(level, 256.0f);
    EXPECT_EQ(merge.merged, 5);  // rock, log and post; the two sand sheets
    EXPECT_EQ(merge.meshes, 2);
    for (const char* path : {"/Level/Rock", "/Level/Log", "/Level/Post", "/Level/SandA", "/Level/SandB"})
        EXPECT_FALSE(RendererOf(world, path).enabled()) << path;
    // A group of one, a transparent one (drawn in order), one with a decal
    // (its uvs are not the main texture's), one that may move, an inactive one.
    for (const char* path :
         {"/Level/LoneGravel", "/Level/Pond", "/Level/Painted", "/Level/Crate", "/Level/Hidden"})
        EXPECT_TRUE(RendererOf(world, path).enabled()) << path;

    std::vector<MeshRenderer*> merged;
    for (const ObjectRef& child : level.children())
        if (child->name == "StaticMerged") merged.push_back(child->GetComponent<MeshRenderer>());
    ASSERT_EQ(merged.size(), 2u);
    MeshRenderer& plain = *merged[0];
    MeshRenderer& sand = *merged[1];
    EXPECT_EQ(plain.texture, "");
    EXPECT_EQ(sand.texture, "sand");
    EXPECT_EQ(plain.color, glm::vec4(1.0f));

    // The same triangles in the same places, the mirrored post included.
    const std::vector<glm::vec3> after = Drawn(plain);
    ASSERT_EQ(after.size(), before.size());
    for (size_t i = 0; i < after.size(); i += 3) {
        // A mirrored triangle's corners come in another order; its first stays first.
        EXPECT_NEAR(glm::length(after[i] - before[i]), 0.0f, 1e-3f) << i;
        std::vector<glm::vec3> a(after.begin() + i, after.begin() + i + 3),
            b(before.begin() + i, before.begin() + i + 3);
        float apart = 0.0f;
        for (const glm::vec3& p : a) {
            float nearest = 1e9f;
            for (const glm::vec3& q : b)
                nearest = std::min(nearest, glm::length(p - q));
            apart = std::max(apart, nearest);
        }
        EXPECT_LT(apart, 1e-3f) << "triangle " << i / 3;
    }
    EXPECT_EQ(after.size() / 3, trianglesBefore);
    // Each part keeps its colour in the vertices.
    const Mesh& plainMesh = *plain.ResolveMesh();
    EXPECT_EQ(plainMesh.colors.front(), glm::vec4(0.5f, 0.5f, 0.5f, 1.0f));
    EXPECT_EQ(plainMesh.colors.back(), glm::vec4(1.0f));
    // The tiled sheet's uvs carry its tiling and offset; the plain one's are as built.
    const Mesh& sandMesh = *sand.ResolveMesh();
    const Mesh& sheet = *BuiltinMesh("plane");
    const size_t n = sheet.uvs.size();
    for (size_t i = 0; i < n; ++i) {
        EXPECT_EQ(sandMesh.uvs[i], sheet.uvs[i] * glm::vec2(2, 3) + glm::vec2(0.25f, 0.5f)) << i;
        EXPECT_EQ(sandMesh.uvs[n + i], sheet.uvs[i]) << i;
    }

    BuildFrame(world, 640, 360, frame);
    EXPECT_EQ(frame.items.size(), itemsBefore - 3);  // five parts drawn as two meshes
    // Once is enough: nothing marked is left to merge.
    EXPECT_EQ(MergeStaticRenderers(level, 256.0f).meshes, 0);
}

// A level longer than a cell is cut into cells so a camera at one end does
// not draw the other; one a little longer than a cell is not cut.
TEST_F(RenderWorld, StaticPropsMergeByAreaSoCullingStillLeavesFarOnesOut) {
    LoadText("Far", R"({ "objects": [
      { "name": "Cam", "position": [0, 2, -10], "components": [ { "type": "Camera", "farClipPlane": 200 } ] },
      { "name": "Level" } ] })");
    GameObject& level = *world.FindByPath("/Level");
    for (float z : {0.0f, 10.0f, 20.0f, 600.0f, 610.0f, 1200.0f, 1210.0f}) {
        ObjectRef o = world.CreateObject("Rock", &level);
        o->transform().localPosition = glm::vec3(0.0f, 0.0f, z);
        auto r = o->AddComponent<MeshRenderer>();
        r->mesh = "sphere";
        r->isStatic = true;
    }
    const StaticMerge merge = MergeStaticRenderers(level, 500.0f);
    EXPECT_EQ(merge.merged, 7);
    EXPECT_EQ(merge.meshes, 2);  // 1210 m in cells near 500 m: two of 605 m
    FrameData frame;
    BuildFrame(world, 640, 360, frame);
    ASSERT_EQ(frame.cameras.size(), 1u);
    EXPECT_EQ(frame.cameras[0].opaque.size(), 1u);  // the near cell only
}

}  // namespace
}  // namespace eng
