#pragma once

#include <memory>
#include <string>

#include "engine/core/game_object.h"

namespace eng {
class Registry;
}

// Puts the player's truck into a driving scene: reads "CarName", spawns
// "CARS/" + that name at the spawn point "CP" and raises truck_events::spawned
// for the scene-wide systems to take the truck. Also replaces the truck in
// place (the free-roam picker, the Z key).
class LevelCarLoader : public eng::Component {
  public:
    static inline std::shared_ptr<LevelCarLoader> Instance;

    eng::ObjectRef CreatePoint;  // "CP", looked up at start
    eng::ObjectRef camkit;       // "CamKit", looked up at start
    eng::ObjectRef ActiveCar;
    std::string gameObjectnew;  // the resource path the truck was made from
    std::string carname;
    int currentcarid = 0;
    int currentCarLevelBonus = 0;
    int worldResets = 0;  // trucks brought back from below the ground or past its edge

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void Update() override;

    void carloading();
    void LoadAscCar(std::string carName);
    void LoadMyCarfrompos(std::string carName, float x, float y, float z);
    void Destorycar();
    // The HUD's reset button and the Z key: the truck upright on the road.
    void ResetToRoad();
    // The truck has fallen through the ground, or off its edge where nothing
    // is left under it: put back as ResetToRoad does.
    bool OffTheWorld() const;

    static void Register(eng::Registry& registry);

  private:
    // The truck that "CARS/" + name makes here: the training truck in the
    // training course, otherwise the one asked for.
    std::string ResolveName(const std::string& name) const;
    // Makes the truck at `position` with the spawn point's rotation; false
    // (logged) when the resource is missing. `replacement`: in place of the
    // truck before it.
    bool Spawn(const std::string& name, const glm::vec3& position, bool replacement = false);
    bool Spawn(const std::string& name, const glm::vec3& position, const glm::quat& rotation,
               bool replacement = false);
    // Raises truck_events::spawned for the new truck's users to take it.
    void HandOver(bool replacement);
};

// Loads "CARS/" + name at `position` / `rotation` and names it after the
// resource; null (logged) when there is no such truck.
eng::ObjectRef SpawnTruck(eng::World& world, const std::string& name, const glm::vec3& position,
                          const glm::quat& rotation);
