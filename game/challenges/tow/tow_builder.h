#pragma once

namespace eng {
class GameObject;
}
struct LevelData;
struct LevelTerrain;

// Sets a level's broken-down cars down under its object: each car parked on
// its joint, its rope, the trigger round it that judges the tow and the
// marker where to park.
void BuildTows(eng::GameObject& level, const LevelData& data, const LevelTerrain& terrain);
