#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/game_object.h"

namespace eng {
class Registry;
}

class mycarscript;

// The free-roam truck picker on the lost-wheel screen: one tile per truck;
// an owned truck replaces the driven one where it stands, a locked one is
// offered for videos and becomes the player's once enough were watched.
class CarSelectionScript : public eng::Component {
  public:
    // The reward type of the picker's videos (paid out by the scene's manager).
    static constexpr const char* kRewardType = "selectcar";
    static inline std::shared_ptr<CarSelectionScript> css;

    std::vector<std::string> carnames;  // resource name per truck number
    std::vector<std::shared_ptr<mycarscript>> mycars;

    void Start() override;
    void OnDestroy() override;
    void Update() override;

    void watchavideomethod();
    void watchedvideo();

    static void Register(eng::Registry& registry);
};

// One tile of the picker.
class mycarscript : public eng::Component {
  public:
    // Raised as an owned truck's tile is picked, before that truck is loaded:
    // the scene's manager closes the lost-wheel screen on it.
    static inline eng::Event<mycarscript> OwnedTruckPicked;

    int Carno = 0;
    eng::ObjectRef watchavideo, Selected;
    eng::ObjectRef watchedvideos;  // a label: videos toward the truck
    eng::ObjectRef carloader;      // the scene's level car loader

    void CarSelected();
    void displayvideotext();
    void DisplayUI();

    static void Register(eng::Registry& registry);
};
