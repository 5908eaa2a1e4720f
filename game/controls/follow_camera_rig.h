#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace eng {
class Registry;
}

// The chase camera on "CamKit": stays behind and above its target, swinging
// round smoothly as the target turns. The car loader points it at each truck
// it spawns; nothing else is asked of it.
//
// Distance, height and look height suit a target of `referenceRadius`; with
// `fitToTarget` they grow and shrink with the size of each new target, so a
// long truck with a tall load stays whole in view instead of filling it.
class FollowCameraRig : public eng::Component {
  public:
    eng::ObjectRef target;
    float distance = 7.5f;         // metres behind the target
    float height = 3.0f;           // metres above it
    float lookHeight = 1.2f;       // the point looked at, above the target's origin
    float damping = 4.0f;          // position follow rate, 1/s
    float rotationDamping = 3.0f;  // heading follow rate, 1/s
    bool fitToTarget = true;
    float referenceRadius = 2.6f;  // metres, half the diagonal of the box round a target the sizes above suit
    float sizeScale = 1.0f;        // applied to distance, height and look height; set by SetTarget

    // Follows `newTarget` from now on, starting right behind it.
    void SetTarget(eng::ObjectRef newTarget);
    void LateUpdate() override;

    static void Register(eng::Registry& registry);

  private:
    void Place(float positionShare, float headingShare);
    float heading_ = 0.0f;  // radians, the yaw the rig looks along
};
