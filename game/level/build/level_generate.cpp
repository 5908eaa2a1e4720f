#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <vector>

#include "engine/core/random.h"
#include "game/content/surfaces.h"
#include "game/level/build/generated_surfaces.h"
#include "game/level/build/level_data.h"
#include "game/level/build/level_terrain.h"
#include "game/level/build/numbered_challenges.h"
#include "game/level/build/regions.h"

namespace {

constexpr float kBridgeLength = 18.0f;    // m of deck over a River level's stream
constexpr float kBridgeDitch = 1.8f;      // m the stream's ditch drops under it
constexpr float kClearAfterBend = 8.0f;   // m of road after a bend before an obstacle
constexpr float kClearBeforeBend = 2.0f;  // m an obstacle ends before the next bend

}  // namespace

LevelData GenerateLevel(uint32_t seed, float difficulty) {
    difficulty = std::clamp(difficulty, 0.0f, 1.0f);
    eng::Random dice(seed);
    const Region& region = Regions()[seed % Regions().size()];
    LevelData level;
    level.name = std::string(region.name) + " " + std::to_string(seed);
    level.region = region.name;
    level.seed = seed;
    level.hills = 3.0f + 12.0f * difficulty;
    level.wavelength = dice.Range(50.0f, 90.0f);
    level.roadWidth = 11.0f - 3.0f * difficulty;
    level.look.groundTexture = region.groundTexture;
    level.look.ground = region.ground;
    level.look.road = region.road;
    level.look.sky = region.sky;
    level.look.horizon = glm::mix(region.sky, glm::vec4(1.0f), 0.5f);
    level.look.fog = level.look.horizon;

    // A road of a few bends: gentle at first, sharper and longer with difficulty.
    const int legs = 3 + static_cast<int>(difficulty * 5.0f);
    const float maxTurn = 0.25f + 0.55f * difficulty;  // radians per leg
    glm::vec2 at(0.0f), dir(0.0f, 1.0f);
    level.route.push_back(at);
    at += dir * 40.0f;  // a straight run-up through the start line
    level.route.push_back(at);
    float distance = 40.0f, height = 0.0f;
    level.elevation.push_back({0.0f, 0.0f});
    level.elevation.push_back({40.0f, 0.0f});
    const float maxGrade = 0.06f + 0.22f * difficulty;
    // River levels cross a stream on a log bridge halfway along one straight leg.
    const bool river = std::string(region.name) == "River";
    const int bridgeLeg = river ? legs / 2 : -1;
    float bridgeAt = -1.0f;
    std::vector<float> bends;  // distances along the route where it turns
    for (int i = 0; i < legs; ++i) {
        bends.push_back(distance);
        const float turn = dice.Range(-maxTurn, maxTurn);
        const float c = std::cos(turn), s = std::sin(turn);
        dir = glm::normalize(glm::vec2(dir.x * c - dir.y * s, dir.x * s + dir.y * c));
        const float len = dice.Range(40.0f, 70.0f);
        at += dir * len;
        level.route.push_back(at);
        if (i == bridgeLeg) {
            // Level with the leg's start up to the bridge, the stream's
            // ditch under the deck, then the leg's own climb after it.
            bridgeAt = distance + (len - kBridgeLength) * 0.5f;
            for (const glm::vec2 e :
                 {glm::vec2(bridgeAt + 1.0f, height), glm::vec2(bridgeAt + 5.0f, height - kBridgeDitch),
                  glm::vec2(bridgeAt + kBridgeLength - 5.0f, height - kBridgeDitch),
                  glm::vec2(bridgeAt + kBridgeLength - 1.0f, height)})
                level.elevation.push_back(e);
        }
        distance += len;
        // The bridge's leg stays level: a climb squeezed in beside the ditch would be a wall.
        const float climb = len * dice.Range(-maxGrade * 0.6f, maxGrade);
        if (i != bridgeLeg) height += climb;
        level.elevation.push_back({distance, height});
    }
    bends.push_back(distance);
    at += dir * 30.0f;  // and a straight run-out past the finish
    level.route.push_back(at);
    distance += 30.0f;
    level.elevation.push_back({distance, height});
    level.finish = distance - 12.0f;

    // Surfaces and obstacles on the road, more of them the harder it is.
    const int patches = 1 + static_cast<int>(difficulty * 4.0f);
    for (int i = 0; i < patches; ++i) {
        LevelPatch p;
        p.tag =
            i % 2 == 0 ? region.surface : (dice.Unit() < 0.5f ? surface_tag::kSand : surface_tag::kGravel);
        p.at = dice.Range(50.0f, level.finish - 40.0f);
        p.length = dice.Range(12.0f, 24.0f);
        p.width = level.roadWidth + 2.0f;
        level.patches.push_back(p);
    }
    if (bridgeAt >= 0.0f) {
        LevelPatch stream;
        stream.tag = surface_tag::kWater;
        stream.at = bridgeAt + 4.0f;
        stream.length = kBridgeLength - 8.0f;
        stream.width = level.roadWidth + 16.0f;
        level.patches.push_back(stream);
        LevelProp bridge;
        bridge.kind = "bridge";
        bridge.at = bridgeAt;
        bridge.length = kBridgeLength;
        bridge.size = level.roadWidth - 1.0f;
        level.props.push_back(bridge);
    }
    const int obstacles = static_cast<int>(difficulty * 6.0f);
    for (int i = 0; i < obstacles; ++i) {
        LevelProp p;
        p.kind = dice.Unit() < 0.5f ? "log" : "ramp";
        p.at = dice.Range(60.0f, level.finish - 30.0f);
        p.size = p.kind == "log" ? 0.15f + 0.1f * difficulty : 0.5f + 0.8f * difficulty;
        p.length = p.kind == "log" ? level.roadWidth - 1.0f : 8.0f;
        // Met on a straight: a ramp is straight and would leave the road
        // across a bend, and a log just past one is crossed still turning,
        // at an angle that pitches a truck over it.
        const float along = p.kind == "log" ? 2.0f * p.size : p.length;
        if (std::any_of(bends.begin(), bends.end(), [&](float bend) {
                return p.at < bend + kClearAfterBend && p.at + along > bend - kClearBeforeBend;
            }))
            continue;
        // Nothing in the ditch under the deck, where a ramp would poke through it.
        if (bridgeAt >= 0.0f && p.at + p.length > bridgeAt - 2.0f && p.at < bridgeAt + kBridgeLength + 2.0f)
            continue;
        level.props.push_back(p);
    }
    // Scenery off the road.
    for (int i = 0; i < 24; ++i) {
        LevelProp p;
        p.kind = dice.Unit() < 0.5f ? "tree" : "rock";
        p.at = dice.Range(0.0f, distance);
        const float side = dice.Unit() < 0.5f ? -1.0f : 1.0f;
        p.offset = side * (level.roadWidth * 0.5f + dice.Range(6.0f, 25.0f));
        p.size = dice.Range(0.7f, 1.5f);
        // Where the road bends back, a place beside one leg can be on another.
        const glm::vec2 d = RouteDirection(level, p.at);
        const glm::vec2 spot = RoutePoint(level, p.at) + glm::vec2(d.y, -d.x) * p.offset;
        if (LevelRoadWeight(level, spot.x, spot.y) > 0.0f ||
            LevelRoadWeight(level, spot.x + 4.0f, spot.y) + LevelRoadWeight(level, spot.x - 4.0f, spot.y) +
                    LevelRoadWeight(level, spot.x, spot.y + 4.0f) +
                    LevelRoadWeight(level, spot.x, spot.y - 4.0f) >
                0.0f)
            continue;
        level.props.push_back(p);
    }
    if (difficulty > 0.5f) level.countdown = static_cast<int>(distance / 4.0f) + 30;
    SettleGeneratedSurfaces(level, difficulty);
    AddNumberedChallenges(level, seed);
    return level;
}
