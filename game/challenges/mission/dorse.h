#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "game/challenges/mission/load_item.h"

namespace eng {
class Joint;
}
class MissionKit;

// A trailer, and the mission of hauling it: hitched by the truck's pin, it is
// delivered at the drop-off of its own mission number, or fails when one of
// its crates touches the ground. Either ends its mission, once.
class Dorse : public eng::Component {
  public:
    // The mission number and the drop-off of the trailer just hitched.
    static inline eng::Event<Dorse, int, eng::GameObject*>& Mission_OnStart = missionStarted;
    static inline eng::Event<Dorse, MissionKit*> Mission_OnFinish;
    static inline eng::Event<Dorse> OnSuccesBonus;
    // For the mission HUD, after everything else has heard of it: a mission
    // failed (a crate down), a mission delivered.
    static inline eng::Event<Dorse, MissionKit*> OnMissionFailed;
    static inline eng::Event<Dorse, MissionKit*> OnMissionDelivered;

    eng::ObjectRef finishTarget;        // the drop-off
    bool onOff = false;                 // delivered
    bool errorMission = false;          // failed
    eng::ObjectRef startFlag;           // over the trailer until it is hitched
    eng::ObjectRef finishFlag;          // over the drop-off until the delivery
    std::vector<eng::ObjectRef> cargo;  // the crates that ride on it (moved with it when it is hitched)
    bool hitched = false;               // coupled to a truck now

    void Start() override;
    void OnStartMission();
    void OnTriggerEnter(eng::Collider& other) override;
    void LoadItem__OnErrorMission(MissionKit* kit);

    MissionKit* kit() const;
    // The coupling while it still exists.
    eng::Joint* hinge() const;
    // Crates of this trailer that have not touched the ground.
    int KeptCargo() const;
};
