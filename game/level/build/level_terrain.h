#pragma once

#include <glm/vec2.hpp>
#include <vector>

#include "game/level/build/level_data.h"

// The level's ground as a grid of heights: hills from the level's seed,
// levelled to the road along the route, and shifted so that the road at
// "CP" is at height 0 (the car loader spawns at a fixed height).
struct LevelTerrain {
    glm::vec2 origin{0.0f};  // world x, z of sample (0, 0)
    int width = 0, depth = 0;
    float cell = 1.0f;
    float base = 0.0f;           // what was subtracted so the spawn sits at 0
    std::vector<float> heights;  // [z * width + x]

    // Ground height at world (x, z), bilinear; the nearest edge outside.
    float HeightAt(float x, float z) const;
};

LevelTerrain MakeLevelTerrain(const LevelData& level);
// The unlevelled height of the land (hills and road) at world (x, z).
float LevelGroundHeight(const LevelData& level, float x, float z);
// How road-like the ground is at (x, z): 1 on the road, 0 in the fields.
float LevelRoadWeight(const LevelData& level, float x, float z);
