#pragma once

#include <functional>
#include <glm/vec3.hpp>
#include <string>

namespace eng {
class GameObject;
}
struct LevelData;
struct LevelTerrain;

// What a challenge is built on: the level's object it goes under, the level's
// data and ground, and a point on the ground `offset` m right of the route at
// `at` m along it.
struct LevelSite {
    eng::GameObject& level;
    const LevelData& data;
    const LevelTerrain& terrain;
    std::function<glm::vec3(float at, float offset)> onGround;
};

// When in the building of a level a kind of challenge is set down: with the
// ground, before the scenery takes its places (a bank the road climbs), or
// last, on everything else.
enum class BuildStage { WithGround, Last };

using ChallengeBuilder = void (*)(const LevelSite& site);

// The level builder knows no challenge: each kind adds its builder from its
// register function. A kind added again keeps its place with the new builder;
// within a stage the builders run in the order of their kinds' names, so the
// order of registration changes nothing.
void AddChallengeBuilder(BuildStage stage, const std::string& kind, ChallengeBuilder build);
void BuildChallenges(BuildStage stage, const LevelSite& site);

// What a kind of challenge adds to each thing of the level there to hold on
// to (the winch its rope to a tree), as the thing is made. Same rules.
using AnchorFitter = void (*)(eng::GameObject& anchor);
void AddAnchorFitter(const std::string& kind, AnchorFitter fit);
void FitAnchor(eng::GameObject& anchor);
