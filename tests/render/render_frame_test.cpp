#include <gtest/gtest.h>

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>
#include <map>

#include "engine/render/camera.h"
#include "engine/render/frame_stats.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/renderer.h"
#include "engine/render/shapes.h"
#include "engine/render/textures.h"
#include "tests/render/render_fixture.h"

namespace eng {
namespace {

using test::RenderWorld;

// Counts what a real backend would be asked to do, without GL.
class RecordingBackend : public RenderBackend {
  public:
    std::map<uint32_t, int> uploads;
    std::vector<uint32_t> destroyed;
    int frames = 0;

    bool draws() const override { return true; }
    void UploadMesh(uint32_t id, const Mesh&) override { ++uploads[id]; }
    void DestroyMesh(uint32_t id) override { destroyed.push_back(id); }
    void Draw(const FrameData& frame, RenderStats& stats) override {
        ++frames;
        for (const auto& view : frame.cameras)
            stats.drawCalls += static_cast<int>(view.opaque.size());
    }
    Canvas2D& canvas() override { return null_->canvas(); }
    void Resize(int w, int h) override { null_->Resize(w, h); }
    void DrawCanvas(int w, int h, RenderStats& s) override { null_->DrawCanvas(w, h, s); }
    void RedrawCanvas(int, int, RenderStats&) override {}

  private:
    std::unique_ptr<RenderBackend> null_ = MakeNullBackend(640, 360);
};

const char* kTwoCameras = R"({ "objects": [
  { "name": "Cam", "position": [0, 1, -10], "components": [ { "type": "Camera", "depth": 0 } ] },
  { "name": "Mirror", "position": [0, 1, -10], "components": [ { "type": "Camera", "depth": 1, "clearFlags": "depth" } ] },
  { "name": "A", "components": [ { "type": "MeshRenderer", "mesh": "" } ] },
  { "name": "B", "position": [2, 0, 0], "components": [ { "type": "MeshRenderer", "mesh": "" } ] }
] })";

TEST_F(RenderWorld, NullBackendRunsTheDemoSceneHeadlessDrawingNothing) {
    LoadAsset("RenderTest");
    Renderer renderer(MakeNullBackend(1280, 720));
    world.SetService<Renderer>(&renderer);
    renderer.canvas().DrawRect({10, 10, 100, 20}, {1, 0, 0, 1});
    EXPECT_EQ(renderer.canvas().queuedQuads(), 1u);
    EXPECT_NE(renderer.canvas().CreateTexture(2, 2, std::vector<uint8_t>(16, 255).data()), 0u);
    EXPECT_EQ(renderer.canvas().CreateTexture(0, 2, nullptr), 0u);
    for (int i = 0; i < 5; ++i)
        world.Frame(1.0 / 60.0, {nullptr, [&] { renderer.Render(world, 1280, 720); }});
    EXPECT_FALSE(renderer.draws());
    EXPECT_EQ(renderer.stats().drawCalls, 0);
    EXPECT_EQ(renderer.stats().triangles, 0);
    EXPECT_EQ(renderer.canvas().queuedQuads(), 0u);
    // The same objects are there and alive: particles simulate headless.
    auto* dust = world.FindObjectOfType<ParticleSystem>();
    ASSERT_NE(dust, nullptr);
    EXPECT_GT(dust->particleCount(), 0);
}

TEST_F(RenderWorld, DemoSceneFrameSeesTheTruckAndCastsShadowsAroundIt) {
    LoadAsset("RenderTest");
    FrameData frame;
    BuildFrame(world, 1280, 720, frame);
    ASSERT_EQ(frame.cameras.size(), 1u);
    const CameraView& view = frame.cameras[0];
    EXPECT_GT(view.opaque.size(), 20u);
    EXPECT_FALSE(view.transparent.empty());  // the pond
    EXPECT_FALSE(view.billboards.empty());   // the rope (and dust once it runs)
    // Shadows follow the truck, the scene's focus.
    EXPECT_NEAR(frame.environment.shadowFocus.x, 0.0f, 1e-4f);
    EXPECT_NEAR(frame.environment.shadowFocus.z, 0.0f, 1e-4f);
    EXPECT_FALSE(frame.shadowCasters.empty());
    // Far trees lie outside the 30 m shadow square and cast nothing there.
    EXPECT_LT(frame.shadowCasters.size(), view.opaque.size() + view.transparent.size());
}

TEST_F(RenderWorld, CamerasCullByLayerAndFrustumAndSortTransparentBackToFront) {
    LoadText("Cull", R"({ "objects": [
      { "name": "Cam", "position": [0, 0, -10], "components": [ { "type": "Camera", "cullingMask": 1 } ] },
      { "name": "Seen", "components": [ { "type": "MeshRenderer" } ] },
      { "name": "MirroredWheel", "position": [0, 0, -25], "scale": [-1, 1, 1],
        "components": [ { "type": "MeshRenderer", "mesh": "wheel" } ] },
      { "name": "OtherLayer", "layer": 3, "position": [0, 0, 33], "components": [ { "type": "MeshRenderer" } ] },
      { "name": "Behind", "position": [0, 0, -20], "components": [ { "type": "MeshRenderer" } ] },
      { "name": "Inactive", "active": false, "components": [ { "type": "MeshRenderer" } ] },
      { "name": "Disabled", "components": [ { "type": "MeshRenderer", "enabled": false } ] },
      { "name": "GlassNear", "position": [0, 0, -5], "components": [ { "type": "MeshRenderer", "color": [1, 1, 1, 0.5] } ] },
      { "name": "GlassFar", "position": [0, 0, 5], "components": [ { "type": "MeshRenderer", "color": [1, 1, 1, 0.5] } ] }
    ] })");
    FrameData frame;
    BuildFrame(world, 800, 600, frame);
    ASSERT_EQ(frame.cameras.size(), 1u);
    const CameraView& v = frame.cameras[0];
    ASSERT_EQ(v.opaque.size(), 1u);
    EXPECT_NEAR(v.opaque[0]->model[3].z, 0.0f, 1e-5f);  // only "Seen"
    EXPECT_FALSE(v.opaque[0]->mirrored);
    ASSERT_EQ(v.transparent.size(), 2u);
    EXPECT_GT(v.transparent[0]->model[3].z, v.transparent[1]->model[3].z);  // the far glass first
    // Out of view yet in the shadow square, it casts; mirrored, its winding flips.
    const auto wheel = std::find_if(frame.shadowCasters.begin(), frame.shadowCasters.end(),
                                    [](const DrawItem* d) { return d->model[3].z < -22.0f; });
    ASSERT_NE(wheel, frame.shadowCasters.end());
    EXPECT_TRUE((*wheel)->mirrored);
    // A layer no camera sees casts no shadow either.
    for (const DrawItem* d : frame.shadowCasters)
        EXPECT_LT(glm::length(glm::vec3(d->model[3])), 30.0f);
}

// Headless benchmarks read a frame's cost from this count: a sky per camera
// that clears to it, one call per item with triangles (shadow pass included),
// nothing for an empty mesh.
TEST_F(RenderWorld, SceneDrawCountFollowsWhatTheBackendWouldDraw) {
    LoadText("Count", kTwoCameras);
    world.Find("A")->AddComponent<MeshFilter>()->mesh = BuiltinMesh("box");
    FrameData frame;
    BuildFrame(world, 640, 360, frame);
    ASSERT_EQ(frame.cameras.size(), 2u);
    // A batch whose mesh lost its triangles since the list was made.
    auto emptyMesh = std::make_shared<Mesh>();
    DrawItem empty;
    empty.mesh = emptyMesh.get();
    frame.cameras[0].opaque.push_back(&empty);
    frame.cameras[0].opaqueBatches.push_back({static_cast<uint32_t>(frame.cameras[0].opaque.size() - 1), 1});
    const int64_t box = static_cast<int64_t>(BuiltinMesh("box")->triangleCount());
    RenderStats stats = CountSceneDraws(frame);
    EXPECT_EQ(stats.drawItems, 3);
    EXPECT_EQ(stats.drawCalls, 1 + 1 + 2);  // sky of "Cam", "A" cast and seen twice, not the empty one
    EXPECT_EQ(stats.triangles, 1 + 3 * box);
    frame.environment.shadows = false;
    frame.cameras[0].billboards.resize(6);
    stats = CountSceneDraws(frame);
    EXPECT_EQ(stats.drawCalls, 1 + 1 + 2);  // no shadow pass, one billboard batch
    EXPECT_EQ(stats.triangles, 1 + 2 + 2 * box);
}

TEST_F(RenderWorld, ADynamicMeshIsUploadedAtMostOncePerFrame) {
    LoadText("Dyn", kTwoCameras);
    auto mesh = std::make_shared<Mesh>(*BuiltinMesh("box"));
    mesh->dynamic = true;
    for (const char* name : {"A", "B"})
        world.Find(name)->AddComponent<MeshFilter>()->mesh = mesh;
    auto backend = std::make_unique<RecordingBackend>();
    RecordingBackend& rec = *backend;
    Renderer renderer(std::move(backend));

    renderer.Render(world, 640, 360);
    EXPECT_EQ(renderer.stats().meshUploads, 1);  // drawn four times: two renderers, two cameras
    EXPECT_EQ(mesh->uploadCount, 1u);

    for (int i = 0; i < 3; ++i)
        mesh->MarkChanged();  // edited three times within one frame
    renderer.Render(world, 640, 360);
    EXPECT_EQ(renderer.stats().meshUploads, 1);
    renderer.Render(world, 640, 360);  // unchanged
    EXPECT_EQ(renderer.stats().meshUploads, 0);
    EXPECT_EQ(mesh->uploadCount, 2u);
    ASSERT_EQ(rec.uploads.size(), 1u);  // re-uploaded in place: one id all along

    // A mesh nobody holds leaves the backend.
    for (const char* name : {"A", "B"})
        world.Find(name)->GetComponent<MeshFilter>()->mesh.reset();
    const uint32_t id = rec.uploads.begin()->first;
    mesh.reset();
    renderer.Render(world, 640, 360);
    EXPECT_EQ(rec.destroyed, std::vector<uint32_t>{id});
}

// Headless nothing is uploaded and no frame frees anything, so the meshes a
// long run builds and drops (a level's, at every reload) leave no trace.
TEST_F(RenderWorld, AHeadlessRendererKeepsNoListOfDeadMeshes) {
    Renderer renderer(MakeNullBackend(640, 360));
    for (int i = 0; i < 1000; ++i)
        std::make_shared<Mesh>(*BuiltinMesh("box")).reset();
    EXPECT_EQ(renderer.pendingReleases(), 0u);
}

TEST_F(RenderWorld, FixedBoundsKeepAMeshInViewWhateverItsVertices) {
    LoadText("Skid", R"({ "objects": [
      { "name": "Cam", "position": [0, 0, 50], "components": [ { "type": "Camera" } ] },
      { "name": "Marks", "components": [ { "type": "MeshRenderer", "mesh": "" } ] } ] })");
    // A ring of marks not yet laid: every vertex at the origin, behind the camera.
    auto marks = std::make_shared<Mesh>();
    marks->positions.assign(8, glm::vec3(0.0f));
    marks->indices = {0, 1, 2, 3, 4, 5};
    world.Find("Marks")->AddComponent<MeshFilter>()->mesh = marks;
    FrameData frame;
    BuildFrame(world, 640, 360, frame);
    EXPECT_TRUE(frame.cameras[0].opaque.empty());
    marks->SetBounds(glm::vec3(-1e5f), glm::vec3(1e5f));
    BuildFrame(world, 640, 360, frame);
    EXPECT_EQ(frame.cameras[0].opaque.size(), 1u);
}

TEST_F(RenderWorld, ParticlesPlayStopAndDieOut) {
    LoadText(
        "Fx",
        R"({ "objects": [ { "name": "Splash", "components": [ { "type": "ParticleSystem", "preset": "water" } ] },
                                      { "name": "Party", "components": [ { "type": "ParticleSystem", "preset": "celebration" } ] } ] })");
    auto* splash = world.Find("Splash")->GetComponent<ParticleSystem>();
    auto* party = world.Find("Party")->GetComponent<ParticleSystem>();
    std::string error;
    for (int i = 0; i < 30; ++i)
        world.Frame(1.0 / 60.0);
    EXPECT_EQ(splash->particleCount(), 0);  // not playing on awake
    ASSERT_TRUE(registry.Call(*splash, "Play", {}, error)) << error;
    party->Play();
    world.Frame(1.0 / 60.0);
    EXPECT_GT(party->particleCount(), 50);  // confetti bursts at once
    for (int i = 0; i < 30; ++i)
        world.Frame(1.0 / 60.0);
    EXPECT_GT(splash->particleCount(), 10);
    ASSERT_TRUE(registry.Call(*splash, "Stop", {}, error)) << error;
    EXPECT_FALSE(splash->isPlaying);
    const int live = splash->particleCount();
    world.Frame(1.0 / 60.0);
    EXPECT_LE(splash->particleCount(), live);  // no more emitted
    for (int i = 0; i < 120; ++i)
        world.Frame(1.0 / 60.0);
    EXPECT_EQ(splash->particleCount(), 0);
}

TEST(ProceduralTextures, EveryNameIsMadeAndBodyMudGrowsFromCleanToMuddiest) {
    for (const std::string& name : ProceduralTextureNames()) {
        const Image* img = ProceduralTexture(name);
        ASSERT_NE(img, nullptr) << name;
        EXPECT_GT(img->width, 0);
        EXPECT_EQ(img->rgba.size(), static_cast<size_t>(img->width * img->height * 4)) << name;
    }
    EXPECT_EQ(ProceduralTexture("plaid"), nullptr);
    double last = -1;
    for (int level = 0; level < 4; ++level) {
        const Image* img = ProceduralTexture("body_mud_" + std::to_string(level));
        double cover = 0;
        for (size_t i = 3; i < img->rgba.size(); i += 4)
            cover += img->rgba[i];
        cover /= static_cast<double>(img->rgba.size() / 4) * 255.0;
        if (level == 0) {
            EXPECT_EQ(cover, 0.0);  // clean: the decal shows nothing
        }
        EXPECT_GT(cover, last) << level;
        last = cover;
    }
    EXPECT_GT(last, 0.5);
}

TEST_F(RenderWorld, CameraProjectsWhatItLooksAt) {
    LoadText(
        "Cam",
        R"({ "objects": [ { "name": "Cam", "position": [0, 0, -10], "components": [ { "type": "Camera" } ] } ] })");
    auto* cam = world.FindObjectOfType<Camera>();
    const glm::vec2 screen(800, 600);
    const glm::vec3 centre = cam->WorldToScreenPoint({0, 0, 0}, screen);
    EXPECT_NEAR(centre.x, 400.0f, 0.01f);
    EXPECT_NEAR(centre.y, 300.0f, 0.01f);
    EXPECT_NEAR(centre.z, 10.0f, 1e-4f);
    EXPECT_LT(cam->WorldToScreenPoint({0, 1, 0}, screen).y, 300.0f);  // up is up the screen
    EXPECT_GT(cam->WorldToScreenPoint({1, 0, 0}, screen).x, 400.0f);  // +X is to the right looking along +Z
    glm::vec3 origin, dir;
    cam->ScreenPointToRay({400, 300}, screen, origin, dir);
    EXPECT_NEAR(dir.z, 1.0f, 1e-4f);
}

}  // namespace
}  // namespace eng
