#include "game/level/build/level_terrain.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "engine/core/noise.h"

namespace {

constexpr float kShoulder = 10.0f;   // m over which the road's level gives way to the hills
constexpr int kMaxSamples = 257;     // per side: a heightfield and a mesh that build quickly
constexpr float kRimHeight = 14.0f;  // m an open map's land rises at its edge

// Rolling hills, -1..1 or so: two octaves are enough at a phone's view distance.
float Hills(const LevelData& level, float x, float z) {
    const float w = level.wavelength;
    const float n = eng::ValueNoise(level.seed, x / w, z / w) * 0.75f +
                    eng::ValueNoise(level.seed + 7u, x * 2.0f / w, z * 2.0f / w) * 0.25f;
    return n * 2.0f - 1.0f;
}

// Distance along the route of the nearest road point, and how far away it is.
void Nearest(const LevelData& level, glm::vec2 p, float& along, float& away) {
    along = 0.0f;
    away = 1e30f;
    float walked = 0.0f;
    for (size_t i = 1; i < level.route.size(); ++i) {
        const glm::vec2 a = level.route[i - 1], ab = level.route[i] - a;
        const float len = glm::length(ab);
        const float t = std::clamp(glm::dot(p - a, ab) / (len * len), 0.0f, 1.0f);
        const float d = glm::length(p - (a + ab * t));
        if (d < away) {
            away = d;
            along = walked + t * len;
        }
        walked += len;
    }
}

float Smooth(float e0, float e1, float v) {
    const float t = std::clamp((v - e0) / (e1 - e0), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

// The road's height carried out into the land of an open map: a blend of
// every leg weighted by nearness, so the slope between two legs of a
// switchback is a flank and not a step where one leg becomes the nearer.
float BlendedRoadHeight(const LevelData& level, glm::vec2 p, float half) {
    float sum = 0.0f, weights = 0.0f, walked = 0.0f;
    for (size_t i = 1; i < level.route.size(); ++i) {
        const glm::vec2 a = level.route[i - 1], ab = level.route[i] - a;
        const float len = glm::length(ab);
        const float t = std::clamp(glm::dot(p - a, ab) / (len * len), 0.0f, 1.0f);
        const float d = std::max(glm::length(p - (a + ab * t)) - half, 0.5f);
        const float w = 1.0f / (d * d * d * d);
        sum += w * RouteElevation(level, walked + t * len);
        weights += w;
        walked += len;
    }
    return sum / weights;
}

}  // namespace

float LevelGroundHeight(const LevelData& level, float x, float z) {
    float along = 0.0f, away = 0.0f;
    Nearest(level, glm::vec2(x, z), along, away);
    const float half = level.roadWidth * 0.5f + 1.0f;
    float road = RouteElevation(level, along);
    if (level.open)
        road +=
            (BlendedRoadHeight(level, glm::vec2(x, z), half) - road) * Smooth(half, half + kShoulder, away);
    // The fields rise away from the road, so the road runs in a shallow cutting
    // and never along a crest the truck could slide off.
    const float field = level.hills * (0.5f + 0.5f * Hills(level, x, z));
    return road + field * Smooth(half, half + kShoulder, away);
}

float LevelRoadWeight(const LevelData& level, float x, float z) {
    float along = 0.0f, away = 0.0f;
    Nearest(level, glm::vec2(x, z), along, away);
    const float half = level.roadWidth * 0.5f;
    return 1.0f - Smooth(half - 1.0f, half + 1.5f, away);
}

LevelTerrain MakeLevelTerrain(const LevelData& level) {
    glm::vec2 lo(1e30f), hi(-1e30f);
    for (const glm::vec2& p : level.route) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    lo -= glm::vec2(level.margin);
    hi += glm::vec2(level.margin);
    LevelTerrain t;
    const float extent = std::max(hi.x - lo.x, hi.y - lo.y);
    t.cell = std::max(level.cell, extent / static_cast<float>(kMaxSamples - 1));
    t.origin = lo;
    t.width = static_cast<int>(std::ceil((hi.x - lo.x) / t.cell)) + 1;
    t.depth = static_cast<int>(std::ceil((hi.y - lo.y) / t.cell)) + 1;
    const glm::vec2 cp = RoutePoint(level, level.spawn);
    t.base = LevelGroundHeight(level, cp.x, cp.y);
    t.heights.resize(static_cast<size_t>(t.width) * static_cast<size_t>(t.depth));
    // An open map's land climbs at its edge over the outer half of the margin,
    // so the way off the map is a slope a truck gives up on, not a drop.
    const float rimWidth = level.open ? level.margin * 0.5f : 0.0f;
    for (int z = 0; z < t.depth; ++z)
        for (int x = 0; x < t.width; ++x) {
            const float wx = lo.x + static_cast<float>(x) * t.cell,
                        wz = lo.y + static_cast<float>(z) * t.cell;
            float h = LevelGroundHeight(level, wx, wz) - t.base;
            if (rimWidth > 0.0f) {
                const float edge = std::min({wx - lo.x, hi.x - wx, wz - lo.y, hi.y - wz});
                h += kRimHeight * (1.0f - Smooth(0.0f, rimWidth, edge));
            }
            t.heights[static_cast<size_t>(z * t.width + x)] = h;
        }
    return t;
}

float LevelTerrain::HeightAt(float x, float z) const {
    if (width < 2 || depth < 2) return 0.0f;
    const float gx = std::clamp((x - origin.x) / cell, 0.0f, static_cast<float>(width - 1));
    const float gz = std::clamp((z - origin.y) / cell, 0.0f, static_cast<float>(depth - 1));
    const int x0 = std::min(static_cast<int>(gx), width - 2), z0 = std::min(static_cast<int>(gz), depth - 2);
    const float tx = gx - static_cast<float>(x0), tz = gz - static_cast<float>(z0);
    auto h = [&](int xi, int zi) { return heights[static_cast<size_t>(zi * width + xi)]; };
    const float a = h(x0, z0) + (h(x0 + 1, z0) - h(x0, z0)) * tx;
    const float b = h(x0, z0 + 1) + (h(x0 + 1, z0 + 1) - h(x0, z0 + 1)) * tx;
    return a + (b - a) * tz;
}
