#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"

class MissionKit;

// The arrow over the truck that points to the drop-off of the trailer hitched
// last; it goes out at the next delivery or loss, whichever mission that is.
class MissionNavigation : public eng::Component {
  public:
    eng::ObjectRef pointer;  // the arrow
    eng::ObjectRef target;   // what it points at
    bool enMission = false;  // a mission is under way
    float lift = 3.4f;       // metres over the truck's origin the arrow floats

    void Awake() override;
    void Start() override;
    void LateUpdate() override;
    void Dorse__Mission_OnStart(int missionId, eng::GameObject* finishTarget);
    void Dorse__Mission_OnFinish(MissionKit* kit);
    void LoadItem__OnErrorMission(MissionKit* kit);

  private:
    void Off();
};
