#pragma once

namespace eng {
class GameObject;
class World;
}  // namespace eng

class ChainedTyreGameplay;

namespace ground {

// The truck the player drives in this scene: the one the level car loader
// handed to the surface selector (the winch system holds the same truck).
// Null before a truck is spawned or after it is gone.
eng::GameObject* CurrentTruck(const eng::World& world);
// That truck's tyre and mud component, or null.
ChainedTyreGameplay* CurrentTyres(const eng::World& world);

}  // namespace ground
