#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace eng {
class Registry;
}

class Manager_Main;

// Puts every truck of the fleet on the showroom's stand (its object) when it
// wakes, all hidden, and hands them to the car selection by id: the level
// loads the truck each entry is named after. The shown truck is a real one:
// in the menu its controller drives it straight ahead down the showroom road
// until the finish line there shows it again from the stand.
class ShowroomBuilder : public eng::Component {
  public:
    std::shared_ptr<Manager_Main> manager;
    std::vector<std::string> trucks;  // resource names, by car id
    float standHeight = 0.1f;         // where the wheels start above the stand's object
    // Kept on the shown truck every frame: what the menu camera follows.
    eng::ObjectRef focus;

    void Awake() override;
    void Start() override;
    void LateUpdate() override;

    static void Register(eng::Registry& registry);
};
