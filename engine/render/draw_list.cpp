/*
 * Builds the frame a backend draws: it reads the sun and settings, orders the cameras, tests each
 * mesh renderer against the light's box and the camera frustums, and writes the survivors once
 * into the item list. The shadow pass and the views then hold pointers into that list, so it must
 * be complete before a pointer is taken. Opaque and shadow lists are sorted by a packed key so
 * that equal keys become neighbours, which the batch cutter turns into runs. Lines and particles
 * skip the items and become world-space triangles for each view.
 */
#include "engine/render/draw_list.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/matrix.hpp>
#include <string>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/line_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_registry.h"
#include "engine/render/render_tier.h"

namespace eng {
namespace {

glm::vec3 Rgb(const glm::vec4& c) {
    return {c.x, c.y, c.z};
}

using Planes = std::array<glm::vec4, 6>;

// Frustum planes of a view-projection matrix, pointing inwards.
Planes FrustumPlanes(const glm::mat4& m) {
    // glm indexes by column first, so r0 to r3 gather the rows. Row 0 dotted with a point gives
    // clip x and row 3 gives clip w; a point is inside when -w <= x <= w, hence r3 + r0 and r3 -
    // r0 for left and right. The y and z pairs follow the same way.
    Planes p;
    const glm::vec4 r0(m[0][0], m[1][0], m[2][0], m[3][0]);
    const glm::vec4 r1(m[0][1], m[1][1], m[2][1], m[3][1]);
    const glm::vec4 r2(m[0][2], m[1][2], m[2][2], m[3][2]);
    const glm::vec4 r3(m[0][3], m[1][3], m[2][3], m[3][3]);
    p[0] = r3 + r0;
    p[1] = r3 - r0;
    p[2] = r3 + r1;
    p[3] = r3 - r1;
    p[4] = r3 + r2;
    p[5] = r3 - r2;
    // A unit normal makes the plane value a distance in world units, which SphereVisible compares
    // with a radius. For example (0, 0, 2, 4) becomes (0, 0, 1, 2).
    for (auto& q : p)
        q /= glm::length(glm::vec3(q));
    return p;
}

// Rejects a sphere only when it lies wholly behind one plane: with radius 1, a centre 0.5 outside
// stays and one 1.5 outside goes. Near a frustum corner a sphere that is really outside may still
// pass, which costs a draw but loses nothing.
bool SphereVisible(const Planes& planes, const glm::vec3& c, float r) {
    for (const auto& p : planes)
        if (glm::dot(glm::vec3(p), c) + p.w < -r) return false;
    return true;
}

// Items that one instanced call can draw share a key; the shadow pass
// needs only the mesh and the winding to agree.
uint64_t BatchKey(const DrawItem& d, bool shadowPass) {
    // The main texture sits in the highest bits, so sorting groups by it first, then by decal
    // (bits 34 to 49), mesh (bits 2 to 33), winding and shadow receiving. Mesh 5, mirrored,
    // receiving, with no textures gives 20 + 2 + 1 = 23; its shadow key is 10 + 1 = 11.
    const uint64_t mesh = d.meshId, mirrored = d.mirrored ? 1 : 0;
    if (shadowPass) return mesh << 1 | mirrored;
    return static_cast<uint64_t>(d.mainTexture) << 50 | static_cast<uint64_t>(d.decalTexture) << 34 |
           mesh << 2 | mirrored << 1 | (d.receiveShadows ? 1 : 0);
}

// A sort entry. The item pointer aims into FrameData::items, so that vector must not grow while
// entries are in use.
struct Keyed {
    uint64_t key;
    float distance;
    const DrawItem* item;
};

// `solid` quads carry the centre as every uv, which the shader draws without
// the round falloff of a particle.
void AddBillboardQuad(std::vector<BillboardVertex>& out, const glm::vec3 (&p)[4], const glm::vec4& c0,
                      const glm::vec4& c1, bool solid) {
    const glm::vec2 round[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    const glm::vec2 flat[4] = {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}};
    const auto& uv = solid ? flat : round;
    // Corners 0 and 1 take the first colour and 2 and 3 the second, so callers must pass the start
    // edge before the end edge.
    const glm::vec4 col[4] = {c0, c0, c1, c1};
    // Two triangles share the diagonal from 0 to 2. There is no index buffer, so each quad adds
    // six vertices, and the vertex count divided by three is the triangle count.
    for (int i : {0, 1, 2, 0, 2, 3})
        out.push_back({p[i], uv[i], col[i]});
}

void AddLine(CameraView& view, const LineRenderer& line, int layer, const Camera& cam) {
    if (!cam.SeesLayer(layer)) return;
    const glm::vec3 a = line.WorldStart(), b = line.WorldEnd();
    const glm::vec3 dir = b - a;
    // A line without length has no direction to widen across.
    if (glm::length(dir) < 1e-6f) return;
    const glm::vec3 toCam = view.position - (a + b) * 0.5f;
    // The side is perpendicular to both the line and the way to the camera, which turns the
    // ribbon's flat face to the viewer. A line along +x seen from +z gets its width along y.
    glm::vec3 side = glm::cross(dir, toCam);
    // A line aimed straight at the camera gives a zero cross product, so world up is tried; a
    // vertical line fails that too and takes the x axis. Normalizing a zero vector would put NaN
    // in the vertices.
    if (glm::length(side) < 1e-6f) side = glm::cross(dir, glm::vec3(0, 1, 0));
    if (glm::length(side) < 1e-6f) side = glm::vec3(1, 0, 0);
    side = glm::normalize(side);
    const glm::vec3 q[4] = {a - side * (line.startWidth * 0.5f), a + side * (line.startWidth * 0.5f),
                            b + side * (line.endWidth * 0.5f), b - side * (line.endWidth * 0.5f)};
    AddBillboardQuad(view.billboards, q, line.startColor, line.endColor, true);
}

void AddParticles(CameraView& view, const ParticleSystem& ps, const Camera& cam) {
    if (!cam.SeesLayer(ps.gameObject().layer)) return;
    // Quads are spanned by the camera's own axes, so they lie parallel to its image plane wherever
    // they are in the view.
    const glm::vec3 right = cam.transform().right(), up = cam.transform().up();
    for (const auto& q : ps.particles()) {
        // The share of life left: at age 1.7 of 2 it is 0.15, and 0.15 / 0.3 halves the alpha. A
        // life of zero or less counts as used up and gives alpha 0 rather than a division by zero.
        const float left = q.life > 0 ? 1.0f - q.age / q.life : 0.0f;
        glm::vec4 c = q.color;
        c.w *= std::clamp(left / 0.3f, 0.0f, 1.0f);  // fade over the last third of its life
        const glm::vec3 r = right * (q.size * 0.5f), u = up * (q.size * 0.5f);
        const glm::vec3 quad[4] = {q.position - r - u, q.position + r - u, q.position + r + u,
                                   q.position - r + u};
        AddBillboardQuad(view.billboards, quad, c, c, false);
    }
}

glm::mat4 LightMatrix(const Environment& env) {
    const glm::vec3 dir = glm::normalize(env.sunDirection);
    // lookAt needs an up vector that is not parallel to the view direction, so a nearly vertical
    // sun uses z instead of y.
    const glm::vec3 up = std::abs(dir.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    const float d = env.shadowDistance;
    glm::mat4 view = glm::lookAt(env.shadowFocus - dir * (d * 2.0f), env.shadowFocus, up);
    // Snap the focus to whole shadow texels so edges do not crawl as it moves.
    const float texel = 2.0f * d / static_cast<float>(env.shadowMapSize);
    glm::vec4 origin = view * glm::vec4(env.shadowFocus, 1.0f);
    const glm::vec2 snapped = glm::floor(glm::vec2(origin) / texel) * texel;
    view = glm::translate(glm::mat4(1.0f), glm::vec3(snapped - glm::vec2(origin), 0.0f)) * view;
    // The eye stands 2d behind the focus and the depth range ends at 4d, which puts the focus near
    // the middle. With d = 40 the box is 80 wide, 80 high and about 160 deep.
    return glm::ortho(-d, d, -d, d, 0.1f, d * 4.0f) * view;
}

// `focused` tells whether the scene's RenderSettings placed the shadow focus,
// so the frame need not search for them a second time.
Environment ReadEnvironment(World& world, bool& focused) {
    // A scene without a sun or settings gets the defaults of both.
    static const Light defaultSun;
    static const RenderSettings defaultSettings;
    Environment env;
    const RenderRegistry& registry = RenderRegistry::Of(world);
    // The first registered light is the sun; further ones have no effect here. The settings below
    // are chosen the same way.
    const Light* sun = registry.lights.empty() ? nullptr : registry.lights.front();
    env.sunDirection = sun ? glm::normalize(sun->transform().forward()) : glm::normalize(env.sunDirection);
    const Light& s = sun ? *sun : defaultSun;
    env.sunColor = Rgb(s.color) * s.intensity;
    env.shadows = s.shadows;
    env.shadowStrength = s.shadowStrength;
    const RenderSettings* found = registry.settings.empty() ? nullptr : registry.settings.front();
    const RenderSettings& rs = found ? *found : defaultSettings;
    env.skyColor = Rgb(rs.skyColor);
    env.horizonColor = Rgb(rs.horizonColor);
    env.groundColor = Rgb(rs.groundColor);
    env.ambientIntensity = rs.ambientIntensity;
    env.fogColor = Rgb(rs.fogColor);
    // A lower tier pulls the fog in and stops drawing where it hides everything.
    const RenderTierLook look = LookOf(CurrentRenderTier());
    env.fogStart = rs.fogStart * look.distanceScale;
    // The end stays at least 0.01 past the start, so the fog range is never empty or reversed. At
    // a scale of 0.5, 50 and 200 become 25 and 100.
    env.fogEnd = std::max(rs.fogEnd * look.distanceScale, env.fogStart + 0.01f);
    env.shadowMapSize = look.shadowMapSize;
    env.shadowTaps = look.shadowTaps;
    env.drawDistance = look.cullBeyondFog ? env.fogEnd : 0.0f;
    // LightMatrix sizes its box by this distance, and a zero would collapse the projection.
    env.shadowDistance = std::max(rs.shadowDistance, 1.0f);
    // When this is false shadowFocus keeps its default, and BuildFrame picks another focus before
    // it builds the light matrix.
    focused = rs.focus && rs.focus->alive();
    if (focused) env.shadowFocus = rs.focus->transform().position();
    return env;
}

}  // namespace

// Drops the flag, so a scene whose settings name no living focus gets the default shadowFocus;
// BuildFrame's fallbacks do not apply here.
Environment ReadEnvironment(World& world) {
    bool focused = false;
    return ReadEnvironment(world, focused);
}

// Compares neighbours only, so the list must already be sorted by the same kind of key. Keys A A B
// A give three batches: {0, 2}, {2, 1} and {3, 1}.
void BatchItems(const std::vector<const DrawItem*>& items, bool shadowPass, std::vector<DrawBatch>& out) {
    out.clear();
    uint64_t key = 0;
    for (uint32_t i = 0; i < items.size(); ++i) {
        const uint64_t k = BatchKey(*items[i], shadowPass);
        // The empty test opens the first batch even when its key equals the initial 0.
        if (out.empty() || k != key) {
            out.push_back({i, 0});
            key = k;
        }
        ++out.back().count;
    }
}

void BuildFrame(World& world, int width, int height, FrameData& frame, const GameObject* focus) {
    frame.width = width;
    frame.height = height;
    frame.renderScale = LookOf(CurrentRenderTier()).renderScale;
    frame.items.clear();
    frame.shadowCasters.clear();
    frame.shadowBatches.clear();
    bool hasFocus = false;
    frame.environment = ReadEnvironment(world, hasFocus);
    const RenderRegistry& registry = RenderRegistry::Of(world);

    // Scratch kept between frames (main thread only), so a frame allocates nothing.
    static std::vector<Camera*> cameras;
    static std::vector<Planes> frusta;
    static std::vector<uint32_t> seenBy;  // per item: bit 0 shadow pass, bit 1 + i camera i
    static std::vector<Keyed> keyed;
    cameras.assign(registry.cameras.begin(), registry.cameras.end());
    // Sorting a copy leaves the registry's order alone, and a stable sort keeps cameras of equal
    // depth in that order from frame to frame.
    std::stable_sort(cameras.begin(), cameras.end(),
                     [](Camera* a, Camera* b) { return a->depth < b->depth; });
    // Bit 0 belongs to the shadow pass, so 32 bits leave room for 31 cameras. The ones with the
    // greatest depth are dropped.
    if (cameras.size() > 31) cameras.resize(31);  // one bit each

    // Without a focus the shadows cover what the first camera looks at.
    if (!hasFocus && focus && focus->alive()) {
        // The caller's object comes second: the focus from RenderSettings wins over it, and the
        // first camera is used only when both are absent.
        frame.environment.shadowFocus = focus->transform().position();
        hasFocus = true;
    }
    if (!hasFocus && !cameras.empty()) {
        const Transform& t = cameras.front()->transform();
        glm::vec3 ahead = t.forward();
        // Only the heading counts, so tilting the camera does not lift or sink the focus. With a
        // shadow distance of 40 it lies 20 units ahead; a camera looking straight down has no
        // heading and keeps it at about its own position.
        ahead.y = 0;
        if (glm::length(ahead) > 1e-3f) ahead = glm::normalize(ahead);
        frame.environment.shadowFocus = t.position() + ahead * (frame.environment.shadowDistance * 0.5f);
    }
    frame.lightViewProjection = LightMatrix(frame.environment);

    // Views are kept from the last frame so their lists keep their storage.
    frame.cameras.resize(cameras.size());
    frusta.resize(cameras.size());
    int seenLayers = 0;  // only what some camera can see casts: a layer kept for another view stays out
    for (size_t i = 0; i < cameras.size(); ++i) {
        const Camera* cam = cameras[i];
        CameraView& view = frame.cameras[i];
        // A reused view still holds pointers from the last frame, whose items are gone, so its
        // lists are emptied before anything reads them.
        view.opaque.clear();
        view.opaqueBatches.clear();
        view.transparent.clear();
        view.billboards.clear();
        const glm::vec4 r = cam->rect;
        view.viewport = {r.x * static_cast<float>(width), r.y * static_cast<float>(height),
                         r.z * static_cast<float>(width), r.w * static_cast<float>(height)};
        // A viewport without height would divide by zero, so it gets a square aspect.
        const float aspect = view.viewport.w > 0 ? view.viewport.z / view.viewport.w : 1.0f;
        view.view = cam->ViewMatrix();
        view.projection = cam->ProjectionMatrix(aspect);
        view.position = cam->transform().position();
        view.forward = cam->transform().forward();
        view.clearFlags = cam->clearFlags;
        view.backgroundColor = cam->backgroundColor;
        view.farClip = cam->farClipPlane;
        frusta[i] = FrustumPlanes(view.projection * view.view);
        seenLayers |= cam->cullingMask;
    }

    // One pass over the registered renderers: each becomes an item once, if
    // the shadow pass or some camera draws it.
    const bool shadows = frame.environment.shadows;
    const Planes box = FrustumPlanes(frame.lightViewProjection);
    const float drawDistance = frame.environment.drawDistance;
    seenBy.clear();
    for (MeshRenderer* r : registry.meshes) {
        const MeshRenderer::Drawn* d = r->Refresh();
        if (!d) continue;
        const int layer = r->gameObject().layer;
        const bool transparent = d->color.w < 0.999f;
        uint32_t seen = 0;
        // Camera frustums play no part in this test: an object behind the viewer can still throw
        // its shadow into view.
        if (shadows && r->castShadows && !transparent && ((seenLayers >> layer) & 1) != 0 &&
            SphereVisible(box, d->center, d->radius))
            seen |= 1;
        for (size_t i = 0; i < cameras.size(); ++i) {
            if (!cameras[i]->SeesLayer(layer) || !SphereVisible(frusta[i], d->center, d->radius)) continue;
            // Measured to the sphere's near side: at a limit of 100, a centre 110 away with radius
            // 15 counts as 95 and stays. The shadow bit is already set and is not affected.
            if (drawDistance > 0.0f &&
                glm::length(d->center - frame.cameras[i].position) - d->radius > drawDistance)
                continue;
            seen |= 2u << i;
        }
        if (!seen) continue;
        // Growing the vector may move its items, so this loop records only bits. seenBy gets one
        // entry per item, which keeps index j the same in both.
        DrawItem& item = frame.items.emplace_back();
        item.mesh = d->mesh;
        item.meshId = d->mesh->renderId();
        item.model = d->model;
        item.color = d->color;
        item.uvTransform = d->uvTransform;
        item.mainTexture = d->mainTexture;
        item.decalTexture = d->decalTexture;
        item.center = d->center;
        item.radius = d->radius;
        item.castShadows = r->castShadows;
        item.receiveShadows = r->receiveShadows;
        item.transparent = transparent;
        item.mirrored = d->mirrored;
        seenBy.push_back(seen);
    }

    // Lists of pointers sorted by key: batches fall out as runs.
    keyed.clear();
    for (size_t j = 0; j < frame.items.size(); ++j)
        if (seenBy[j] & 1) keyed.push_back({BatchKey(frame.items[j], true), 0.0f, &frame.items[j]});
    std::sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) { return a.key < b.key; });
    for (const Keyed& k : keyed)
        frame.shadowCasters.push_back(k.item);
    BatchItems(frame.shadowCasters, true, frame.shadowBatches);

    for (size_t i = 0; i < cameras.size(); ++i) {
        CameraView& view = frame.cameras[i];
        const uint32_t bit = 2u << i;
        keyed.clear();
        for (size_t j = 0; j < frame.items.size(); ++j) {
            if (!(seenBy[j] & bit)) continue;
            const DrawItem& item = frame.items[j];
            const float distance = glm::length(item.center - view.position);
            if (item.transparent)
                view.transparent.push_back(&item);
            else
                keyed.push_back({BatchKey(item, false), distance, &item});
        }
        // Opaque by state, near to far within one batch (state changes cost more
        // than overdraw now that the sky comes last); transparent back to front.
        std::sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
            // Key first, then distance: keys 7, 3, 7 at distances 2, 9, 1 are drawn as 3 at 9, 7
            // at 1, 7 at 2.
            return a.key != b.key ? a.key < b.key : a.distance < b.distance;
        });
        for (const Keyed& k : keyed)
            view.opaque.push_back(k.item);
        BatchItems(view.opaque, false, view.opaqueBatches);
        const glm::vec3 eye = view.position;
        std::sort(view.transparent.begin(), view.transparent.end(),
                  [&eye](const DrawItem* a, const DrawItem* b) {
                      return glm::length(a->center - eye) > glm::length(b->center - eye);
                  });
        const Camera& cam = *cameras[i];
        // Lines come before particles, each in registry order; billboards are not sorted by
        // distance.
        for (const LineRenderer* l : registry.lines)
            AddLine(view, *l, l->gameObject().layer, cam);
        for (const ParticleSystem* ps : registry.particles)
            if (!ps->particles().empty()) AddParticles(view, *ps, cam);
    }
}

}  // namespace eng
