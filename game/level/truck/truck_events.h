#pragma once

#include "engine/core/event.h"
#include "engine/core/game_object.h"

namespace eng {
class World;
}

// Only each of these raises its own event below. They are named, not
// included: the events sit beneath the truck so that the truck and the
// level's flow hear them without knowing the menus, lines and challenges
// that raise them.
class CarDamage;
class FinishDedect;
class GUILevelManager;
class LevelCarLoader;
class MissionGUI;
class RacecourseMode;
class StartDedect;

// A truck the car loader has just put into the world, for whoever drives,
// follows or measures it to take.
struct TruckSpawn {
    eng::World& world;
    eng::ObjectRef car;
    eng::GameObject* camkit = nullptr;  // the chase rig "CamKit", when the scene has one
    int levelBonus = 0;                 // the truck's level bonus; the loader's last one until told
    bool replacement = false;           // in place of the truck before it (a reset, the free-roam picker)
};

// What happens to the player's truck and around it. Each raiser keeps its
// event under its own name too (GUILevelManager::OnPause is `levelPause`).
namespace truck_events {

// Raised once a truck is made, before the loader goes on. Its listeners are
// connected once per process and never read what another one writes, so
// the order they hear it in changes nothing.
inline eng::Event<LevelCarLoader, TruckSpawn&> spawned;
// A hard hit on the truck, in damage units.
inline eng::Event<CarDamage, float> damaged;
// The level's pause and continue, and the race course's.
inline eng::Event<GUILevelManager> levelPause;
inline eng::Event<GUILevelManager> levelContinue;
inline eng::Event<RacecourseMode> racePause;
inline eng::Event<RacecourseMode> raceContinue;
// The truck crossed the start line, the finish line; the last mission of
// the level ended.
inline eng::Event<StartDedect> started;
inline eng::Event<FinishDedect> finished;
inline eng::Event<MissionGUI> missionsEnded;

}  // namespace truck_events
