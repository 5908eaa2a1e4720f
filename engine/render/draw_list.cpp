#include "engine/render/draw_list.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/matrix.hpp>
#include <set>
#include <string>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/line_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_tier.h"

namespace eng {
namespace {

glm::vec3 Rgb(const glm::vec4& c) {
    return {c.x, c.y, c.z};
}

struct Candidate {
    DrawItem item;
    glm::vec3 center;
    float radius;
    int layer;
};

using Planes = std::array<glm::vec4, 6>;

// Frustum planes of a view-projection matrix, pointing inwards.
Planes FrustumPlanes(const glm::mat4& m) {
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
    for (auto& q : p)
        q /= glm::length(glm::vec3(q));
    return p;
}

bool SphereVisible(const Planes& planes, const glm::vec3& c, float r) {
    for (const auto& p : planes)
        if (glm::dot(glm::vec3(p), c) + p.w < -r) return false;
    return true;
}

// One walk over the world gathers the cameras too: the world is walked whole
// for every search, and this runs every frame.
void CollectRenderers(World& world, std::vector<Camera*>& cameras, std::vector<Candidate>& meshes,
                      std::vector<const LineRenderer*>& lines,
                      std::vector<const ParticleSystem*>& particles) {
    world.ForEachObject([&](GameObject& o) {
        if (!o.activeInHierarchy()) return;
        for (const auto& c : o.components()) {
            if (!c->alive() || !c->enabled()) continue;
            if (auto* cam = dynamic_cast<Camera*>(c.get())) {
                cameras.push_back(cam);
            } else if (auto* r = dynamic_cast<MeshRenderer*>(c.get())) {
                auto mesh = r->ResolveMesh();
                if (!mesh && !r->mesh.empty()) {
                    static std::set<std::string> reported;  // main thread only
                    if (reported.insert(r->mesh).second)
                        log::Warning("render: no built-in mesh '" + r->mesh + "'");
                }
                if (!mesh || mesh->indices.empty()) continue;
                // The capsule is two units tall so its caps stay round.
                const glm::vec3 scale = r->mesh == "capsule" ? r->size * glm::vec3(1, 0.5f, 1) : r->size;
                Candidate k;
                k.item.model = glm::scale(o.transform().WorldMatrix(), scale);
                const glm::vec3 lo = mesh->boundsMin(), hi = mesh->boundsMax();
                k.center = glm::vec3(k.item.model * glm::vec4((lo + hi) * 0.5f, 1.0f));
                const float stretch = std::max({glm::length(glm::vec3(k.item.model[0])),
                                                glm::length(glm::vec3(k.item.model[1])),
                                                glm::length(glm::vec3(k.item.model[2]))});
                k.radius = glm::length(hi - lo) * 0.5f * stretch;
                k.item.mesh = std::move(mesh);
                k.item.material = r->material();
                k.item.castShadows = r->castShadows;
                k.item.receiveShadows = r->receiveShadows;
                k.item.transparent = k.item.material.color.w < 0.999f;
                k.item.mirrored = glm::determinant(glm::mat3(k.item.model)) < 0.0f;
                k.layer = o.layer;
                meshes.push_back(std::move(k));
            } else if (auto* l = dynamic_cast<LineRenderer*>(c.get())) {
                lines.push_back(l);
            } else if (auto* ps = dynamic_cast<ParticleSystem*>(c.get())) {
                if (!ps->particles().empty()) particles.push_back(ps);
            }
        }
    });
}

// `solid` quads carry the centre as every uv, which the shader draws without
// the round falloff of a particle.
void AddBillboardQuad(std::vector<BillboardVertex>& out, const glm::vec3 (&p)[4], const glm::vec4& c0,
                      const glm::vec4& c1, bool solid) {
    const glm::vec2 round[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    const glm::vec2 flat[4] = {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}};
    const auto& uv = solid ? flat : round;
    const glm::vec4 col[4] = {c0, c0, c1, c1};
    for (int i : {0, 1, 2, 0, 2, 3})
        out.push_back({p[i], uv[i], col[i]});
}

void AddLine(CameraView& view, const LineRenderer& line, int layer, const Camera& cam) {
    if (!cam.SeesLayer(layer)) return;
    const glm::vec3 a = line.WorldStart(), b = line.WorldEnd();
    const glm::vec3 dir = b - a;
    if (glm::length(dir) < 1e-6f) return;
    const glm::vec3 toCam = view.position - (a + b) * 0.5f;
    glm::vec3 side = glm::cross(dir, toCam);
    if (glm::length(side) < 1e-6f) side = glm::cross(dir, glm::vec3(0, 1, 0));
    if (glm::length(side) < 1e-6f) side = glm::vec3(1, 0, 0);
    side = glm::normalize(side);
    const glm::vec3 q[4] = {a - side * (line.startWidth * 0.5f), a + side * (line.startWidth * 0.5f),
                            b + side * (line.endWidth * 0.5f), b - side * (line.endWidth * 0.5f)};
    AddBillboardQuad(view.billboards, q, line.startColor, line.endColor, true);
}

void AddParticles(CameraView& view, const ParticleSystem& ps, const Camera& cam) {
    if (!cam.SeesLayer(ps.gameObject().layer)) return;
    const glm::vec3 right = cam.transform().right(), up = cam.transform().up();
    for (const auto& q : ps.particles()) {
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
    const glm::vec3 up = std::abs(dir.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    const float d = env.shadowDistance;
    glm::mat4 view = glm::lookAt(env.shadowFocus - dir * (d * 2.0f), env.shadowFocus, up);
    // Snap the focus to whole shadow texels so edges do not crawl as it moves.
    const float texel = 2.0f * d / static_cast<float>(env.shadowMapSize);
    glm::vec4 origin = view * glm::vec4(env.shadowFocus, 1.0f);
    const glm::vec2 snapped = glm::floor(glm::vec2(origin) / texel) * texel;
    view = glm::translate(glm::mat4(1.0f), glm::vec3(snapped - glm::vec2(origin), 0.0f)) * view;
    return glm::ortho(-d, d, -d, d, 0.1f, d * 4.0f) * view;
}

// `focused` tells whether the scene's RenderSettings placed the shadow focus,
// so the frame need not search for them a second time.
Environment ReadEnvironment(World& world, bool& focused) {
    // A scene without a sun or settings gets the defaults of both.
    static const Light defaultSun;
    static const RenderSettings defaultSettings;
    Environment env;
    const Light* sun = world.FindObjectOfType<Light>();
    if (sun && !sun->enabled()) sun = nullptr;
    env.sunDirection = sun ? glm::normalize(sun->transform().forward()) : glm::normalize(env.sunDirection);
    const Light& s = sun ? *sun : defaultSun;
    env.sunColor = Rgb(s.color) * s.intensity;
    env.shadows = s.shadows;
    env.shadowStrength = s.shadowStrength;
    const RenderSettings* found = world.FindObjectOfType<RenderSettings>();
    const RenderSettings& rs = found ? *found : defaultSettings;
    env.skyColor = Rgb(rs.skyColor);
    env.horizonColor = Rgb(rs.horizonColor);
    env.groundColor = Rgb(rs.groundColor);
    env.ambientIntensity = rs.ambientIntensity;
    env.fogColor = Rgb(rs.fogColor);
    // A lower tier pulls the fog in and stops drawing where it hides everything.
    const RenderTierLook look = LookOf(CurrentRenderTier());
    env.fogStart = rs.fogStart * look.distanceScale;
    env.fogEnd = std::max(rs.fogEnd * look.distanceScale, env.fogStart + 0.01f);
    env.shadowMapSize = look.shadowMapSize;
    env.shadowTaps = look.shadowTaps;
    env.drawDistance = look.cullBeyondFog ? env.fogEnd : 0.0f;
    env.shadowDistance = std::max(rs.shadowDistance, 1.0f);
    focused = rs.focus && rs.focus->alive();
    if (focused) env.shadowFocus = rs.focus->transform().position();
    return env;
}

}  // namespace

Environment ReadEnvironment(World& world) {
    bool focused = false;
    return ReadEnvironment(world, focused);
}

void BuildFrame(World& world, int width, int height, FrameData& frame, const GameObject* focus) {
    frame.width = width;
    frame.height = height;
    frame.renderScale = LookOf(CurrentRenderTier()).renderScale;
    frame.shadowCasters.clear();
    bool hasFocus = false;
    frame.environment = ReadEnvironment(world, hasFocus);

    std::vector<Camera*> cameras;
    std::vector<Candidate> meshes;
    std::vector<const LineRenderer*> lines;
    std::vector<const ParticleSystem*> particles;
    CollectRenderers(world, cameras, meshes, lines, particles);
    std::stable_sort(cameras.begin(), cameras.end(),
                     [](Camera* a, Camera* b) { return a->depth < b->depth; });

    // Without a focus the shadows cover what the first camera looks at.
    if (!hasFocus && focus && focus->alive()) {
        frame.environment.shadowFocus = focus->transform().position();
        hasFocus = true;
    }
    if (!hasFocus && !cameras.empty()) {
        const Transform& t = cameras.front()->transform();
        glm::vec3 ahead = t.forward();
        ahead.y = 0;
        if (glm::length(ahead) > 1e-3f) ahead = glm::normalize(ahead);
        frame.environment.shadowFocus = t.position() + ahead * (frame.environment.shadowDistance * 0.5f);
    }
    frame.lightViewProjection = LightMatrix(frame.environment);
    if (frame.environment.shadows) {
        // Only what some camera can see casts: a layer kept for another view stays out.
        int seen = 0;
        for (const Camera* cam : cameras)
            seen |= cam->cullingMask;
        const Planes box = FrustumPlanes(frame.lightViewProjection);
        for (const auto& k : meshes)
            if (k.item.castShadows && !k.item.transparent && ((seen >> k.layer) & 1) != 0 &&
                SphereVisible(box, k.center, k.radius))
                frame.shadowCasters.push_back(k.item);
    }

    // Views are kept from the last frame so their lists keep their storage.
    frame.cameras.resize(cameras.size());
    for (size_t i = 0; i < cameras.size(); ++i) {
        const Camera* cam = cameras[i];
        CameraView& view = frame.cameras[i];
        view.opaque.clear();
        view.transparent.clear();
        view.billboards.clear();
        const glm::vec4 r = cam->rect;
        view.viewport = {r.x * static_cast<float>(width), r.y * static_cast<float>(height),
                         r.z * static_cast<float>(width), r.w * static_cast<float>(height)};
        const float aspect = view.viewport.w > 0 ? view.viewport.z / view.viewport.w : 1.0f;
        view.view = cam->ViewMatrix();
        view.projection = cam->ProjectionMatrix(aspect);
        view.position = cam->transform().position();
        view.forward = cam->transform().forward();
        view.clearFlags = cam->clearFlags;
        view.backgroundColor = cam->backgroundColor;
        view.farClip = cam->farClipPlane;
        const Planes planes = FrustumPlanes(view.projection * view.view);
        const float drawDistance = frame.environment.drawDistance;
        for (const auto& k : meshes) {
            if (!cam->SeesLayer(k.layer) || !SphereVisible(planes, k.center, k.radius)) continue;
            const float distance = glm::length(k.center - view.position);
            if (drawDistance > 0.0f && distance - k.radius > drawDistance) continue;
            DrawItem item = k.item;
            item.viewDistance = distance;
            (item.transparent ? view.transparent : view.opaque).push_back(std::move(item));
        }
        // Front to back saves fill on opaque; back to front blends right.
        std::sort(view.opaque.begin(), view.opaque.end(),
                  [](const DrawItem& a, const DrawItem& b) { return a.viewDistance < b.viewDistance; });
        std::sort(view.transparent.begin(), view.transparent.end(),
                  [](const DrawItem& a, const DrawItem& b) { return a.viewDistance > b.viewDistance; });
        for (const LineRenderer* l : lines)
            AddLine(view, *l, l->gameObject().layer, *cam);
        for (const ParticleSystem* ps : particles)
            AddParticles(view, *ps, *cam);
    }
}

}  // namespace eng
