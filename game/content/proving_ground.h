#pragma once

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "game/content/surfaces.h"

namespace eng {
class Registry;
}

// Builds the proving ground's props under its object when it wakes, from a
// few lists of numbers instead of a scene file full of boxes. Every lane runs
// along +z from z = 0; the spawn point sits at the origin facing +z.
//   slopes:  [x, degrees]                    up a ramp, a plateau, down again
//   bumps:   [x, z, count, spacing, radius]  round logs across the lane
//   steps:   [x, z, height, length]          a raised block to climb onto
//   pits:    [x, z, depth, length]           a pit under water, ramps in and out
//   patches: [x, z, width, length]           ground tagged patchTags[i]
class ProvingGroundBuilder : public eng::Component {
  public:
    float groundWidth = 240.0f;  // x
    float groundFront = 800.0f;  // +z extent
    float groundBack = 100.0f;   // -z extent
    float laneWidth = 8.0f;
    float rampLength = 30.0f;  // along the slope
    float plateauLength = 12.0f;
    std::vector<std::vector<float>> slopes = {{20, 10}, {35, 20}, {50, 30}};
    std::vector<std::vector<float>> bumps = {{-20, 15, 12, 4, 0.25f}};
    std::vector<std::vector<float>> steps = {{-35, 20, 0.2f, 10}, {-35, 45, 0.4f, 10}};
    std::vector<std::vector<float>> pits = {{-50, 20, 1.0f, 30}};
    std::vector<std::vector<float>> patches = {
        {70, 10, 10, 20}, {70, 35, 10, 20}, {70, 60, 10, 20}, {70, 85, 10, 20}};
    std::vector<std::string> patchTags = {surface_tag::kSand, surface_tag::kMud, surface_tag::kWater,
                                          surface_tag::kGravel};
    glm::vec4 groundColor{0.42f, 0.55f, 0.32f, 1.0f};
    glm::vec4 rampColor{0.58f, 0.52f, 0.42f, 1.0f};

    void Awake() override;

    static void Register(eng::Registry& registry);

  private:
    eng::GameObject& Box(const std::string& name, const std::string& tag, const glm::vec3& centre,
                         const glm::vec3& size, const glm::vec4& colour);
    void Ground();
    void Slope(float x, float degrees);
    void Bumps(float x, float z, int count, float spacing, float radius);
    void Step(float x, float z, float height, float length);
    void Pit(float x, float z, float depth, float length);
    void Patch(float x, float z, float width, float length, const std::string& tag);
};
