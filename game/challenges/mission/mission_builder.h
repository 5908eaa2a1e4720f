#pragma once

namespace eng {
class GameObject;
}
struct LevelData;
struct LevelTerrain;

// Sets a level's trailers down under its object: each trailer on its
// coupling joint with its crates, its drop-off, the arrow, the pin fitter,
// and the mission (or bonus) HUD of the scene switched on with the count.
void BuildMissions(eng::GameObject& level, const LevelData& data, const LevelTerrain& terrain);
