#pragma once

#include <string>

namespace eng {
class GameObject;
class World;
}  // namespace eng

struct LevelData;
struct LevelTerrain;

// The procedural texture of a level's road: the level file's choice, else
// its region's (dirt, sand, mud ruts, gravel, packed snow, rock).
std::string RoadTexture(const LevelData& level);

// The region's scenery off the road: trees and boulders as dense as the
// region is (a forest that is a forest, a quarry of boulders), each near the
// road a solid obstacle (trees also a winch anchor), all drawn as one mesh
// so a dense region costs one draw call.
void AddRegionScenery(eng::World& world, eng::GameObject& level, const LevelData& data,
                      const LevelTerrain& terrain);
