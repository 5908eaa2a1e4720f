#pragma once

#include <string>

#include "engine/core/game_object.h"

namespace eng {
class Registry;
}

// A simpler loader for showcase scenes: the truck stands exactly at the spawn
// point, painted in its stored colour.
class LandSpace_CarLoader : public eng::Component {
  public:
    static inline eng::ObjectRef ACTIVE_CAR;

    eng::ObjectRef CreatePoint;  // when not set in the scene: the object named "CP"
    eng::ObjectRef camkit;

    void LoadAscCar(std::string carName);
    void OnDestroy() override;

    static void Register(eng::Registry& registry);

  private:
    const eng::GameObject* spawned_ = nullptr;  // the truck this loader put in ACTIVE_CAR
};
