#include "engine/render/shapes.h"

#include <cmath>
#include <glm/geometric.hpp>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace eng {
namespace {

constexpr float kPi = 3.14159265358979f;

// Every triangle gets its own three vertices and its face normal: the faceted
// look of the game, and no smoothing across hard edges.
void AddTriangle(Mesh& m, const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec2& ua,
                 const glm::vec2& ub, const glm::vec2& uc, const glm::vec4& color) {
    const glm::vec3 n = glm::cross(b - a, c - a);
    const float len = glm::length(n);
    if (len < 1e-9f) return;  // a pole of a lathe: no area, nothing to draw
    const glm::vec3 unit = n / len;
    const auto base = static_cast<uint32_t>(m.positions.size());
    for (const auto& [p, uv] : {std::pair{a, ua}, std::pair{b, ub}, std::pair{c, uc}}) {
        m.positions.push_back(p);
        m.normals.push_back(unit);
        m.uvs.push_back(uv);
        m.colors.push_back(color);
    }
    m.indices.insert(m.indices.end(), {base, base + 1, base + 2});
}

void AddQuad(Mesh& m, const glm::vec3 (&p)[4], const glm::vec2 (&uv)[4], const glm::vec4& color) {
    AddTriangle(m, p[0], p[1], p[2], uv[0], uv[1], uv[2], color);
    AddTriangle(m, p[0], p[2], p[3], uv[0], uv[2], uv[3], color);
}

struct ProfilePoint {
    float r, y;
    glm::vec4 color{1.0f};
};

// Turns a profile (radius, height), ordered so the solid lies towards the
// axis as it runs from its first point to its last, around the Y axis.
// Profiles that start and end on the axis give closed solids.
Mesh Lathe(const std::vector<ProfilePoint>& profile, int segments) {
    Mesh m;
    std::vector<float> along(profile.size(), 0.0f);  // arc length for the v coordinate
    for (size_t i = 1; i < profile.size(); ++i)
        along[i] =
            along[i - 1] + std::hypot(profile[i].r - profile[i - 1].r, profile[i].y - profile[i - 1].y);
    const float total = along.back() > 0 ? along.back() : 1.0f;
    auto point = [](float r, float y, float theta) {
        return glm::vec3(r * std::sin(theta), y, r * std::cos(theta));
    };
    for (int s = 0; s < segments; ++s) {
        const float t0 = 2 * kPi * static_cast<float>(s) / static_cast<float>(segments);
        const float t1 = 2 * kPi * static_cast<float>(s + 1) / static_cast<float>(segments);
        const float u0 = static_cast<float>(s) / static_cast<float>(segments);
        const float u1 = static_cast<float>(s + 1) / static_cast<float>(segments);
        for (size_t i = 0; i + 1 < profile.size(); ++i) {
            const ProfilePoint& p0 = profile[i];
            const ProfilePoint& p1 = profile[i + 1];
            const float v0 = along[i] / total, v1 = along[i + 1] / total;
            const glm::vec3 q[4] = {point(p0.r, p0.y, t0), point(p0.r, p0.y, t1), point(p1.r, p1.y, t1),
                                    point(p1.r, p1.y, t0)};
            const glm::vec2 uv[4] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
            // A band takes the colour of its outer end, so a hub edge stays crisp.
            AddQuad(m, q, uv, p0.r >= p1.r ? p0.color : p1.color);
        }
    }
    return m;
}

}  // namespace

Mesh MakeBox() {
    Mesh m;
    // Each face: its normal axis and two in-plane axes with u × v = normal.
    const glm::vec3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (const auto& n : normals) {
        const glm::vec3 up = std::abs(n.y) > 0.5f ? glm::vec3(0, 0, -n.y) : glm::vec3(0, 1, 0);
        const glm::vec3 right = glm::cross(up, n);
        const glm::vec3 c = n * 0.5f;
        const glm::vec3 q[4] = {c - right * 0.5f - up * 0.5f, c + right * 0.5f - up * 0.5f,
                                c + right * 0.5f + up * 0.5f, c - right * 0.5f + up * 0.5f};
        const glm::vec2 uv[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
        AddQuad(m, q, uv, glm::vec4(1.0f));
    }
    return m;
}

Mesh MakePlane(int cells) {
    Mesh m;
    cells = cells < 1 ? 1 : cells;
    const float step = 1.0f / static_cast<float>(cells);
    for (int z = 0; z < cells; ++z)
        for (int x = 0; x < cells; ++x) {
            const float x0 = -0.5f + step * static_cast<float>(x), x1 = x0 + step;
            const float z0 = -0.5f + step * static_cast<float>(z), z1 = z0 + step;
            // Counter-clockwise seen from above (+Y).
            const glm::vec3 q[4] = {{x0, 0, z1}, {x1, 0, z1}, {x1, 0, z0}, {x0, 0, z0}};
            const glm::vec2 uv[4] = {{x0 + 0.5f, z1 + 0.5f},
                                     {x1 + 0.5f, z1 + 0.5f},
                                     {x1 + 0.5f, z0 + 0.5f},
                                     {x0 + 0.5f, z0 + 0.5f}};
            AddQuad(m, q, uv, glm::vec4(1.0f));
        }
    return m;
}

Mesh MakeCeiling() {
    Mesh m = MakePlane(1);
    // Turned to face down but lit as its top: a cloud layer seen from the
    // ground takes the sun and the sky, not the shade under it.
    for (size_t i = 0; i + 2 < m.indices.size(); i += 3)
        std::swap(m.indices[i + 1], m.indices[i + 2]);
    return m;
}

Mesh MakeCylinder(int segments) {
    return Lathe({{0, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {0, 0.5f}}, segments);
}

Mesh MakeCone(int segments) {
    return Lathe({{0, -0.5f}, {0.5f, -0.5f}, {0, 0.5f}}, segments);
}

Mesh MakeSphere(int segments, int rings) {
    std::vector<ProfilePoint> profile;
    for (int i = 0; i <= rings; ++i) {
        const float phi = kPi * static_cast<float>(i) / static_cast<float>(rings);
        profile.push_back({0.5f * std::sin(phi), -0.5f * std::cos(phi)});
    }
    profile.front().r = profile.back().r = 0.0f;
    return Lathe(profile, segments);
}

// Diameter 1, height 2: the caps stay round when MeshRenderer scales it.
Mesh MakeCapsule(int segments, int rings) {
    std::vector<ProfilePoint> profile;
    const int half = rings / 2 < 1 ? 1 : rings / 2;
    for (int i = 0; i <= half; ++i) {
        const float phi = 0.5f * kPi * static_cast<float>(i) / static_cast<float>(half);
        profile.push_back({0.5f * std::sin(phi), -0.5f - 0.5f * std::cos(phi)});
    }
    for (int i = 0; i <= half; ++i) {
        const float phi = 0.5f * kPi + 0.5f * kPi * static_cast<float>(i) / static_cast<float>(half);
        profile.push_back({0.5f * std::sin(phi), 0.5f - 0.5f * std::cos(phi)});
    }
    profile.front().r = profile.back().r = 0.0f;
    return Lathe(profile, segments);
}

Mesh MakeWheel(int segments) {
    const glm::vec4 hub{0.78f, 0.78f, 0.80f, 1.0f};
    const glm::vec4 rim{0.55f, 0.56f, 0.58f, 1.0f};
    const glm::vec4 tyre{1.0f};
    // Across the axle (y) from one face to the other: hub cap, rim, sidewall,
    // tread, and back. Diameter 1, width 1.
    Mesh m = Lathe({{0.0f, -0.40f, hub},
                    {0.12f, -0.40f, hub},
                    {0.15f, -0.44f, hub},
                    {0.28f, -0.44f, rim},
                    {0.31f, -0.48f, rim},
                    {0.34f, -0.50f, tyre},
                    {0.45f, -0.50f, tyre},
                    {0.50f, -0.40f, tyre},
                    {0.50f, 0.40f, tyre},
                    {0.45f, 0.50f, tyre},
                    {0.34f, 0.50f, tyre},
                    {0.31f, 0.48f, rim},
                    {0.28f, 0.44f, rim},
                    {0.15f, 0.44f, hub},
                    {0.12f, 0.40f, hub},
                    {0.0f, 0.40f, hub}},
                   segments);
    // Axle from Y to X: a rotation, so the winding is kept.
    for (auto* list : {&m.positions, &m.normals})
        for (auto& v : *list)
            v = glm::vec3(v.y, -v.x, v.z);
    return m;
}

std::shared_ptr<Mesh> BuiltinMesh(std::string_view name) {
    static const std::map<std::string, std::shared_ptr<Mesh>, std::less<>> shapes = [] {
        std::map<std::string, std::shared_ptr<Mesh>, std::less<>> s;
        s["box"] = std::make_shared<Mesh>(MakeBox());
        s["plane"] = std::make_shared<Mesh>(MakePlane(1));
        s["ceiling"] = std::make_shared<Mesh>(MakeCeiling());
        s["cylinder"] = std::make_shared<Mesh>(MakeCylinder(16));
        s["cone"] = std::make_shared<Mesh>(MakeCone(16));
        s["sphere"] = std::make_shared<Mesh>(MakeSphere(16, 10));
        s["capsule"] = std::make_shared<Mesh>(MakeCapsule(16, 8));
        s["wheel"] = std::make_shared<Mesh>(MakeWheel(20));
        return s;
    }();
    auto it = shapes.find(name);
    return it == shapes.end() ? nullptr : it->second;
}

}  // namespace eng
