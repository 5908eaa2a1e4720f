#pragma once

#include <memory>

#include "engine/core/component.h"

namespace eng {
class GameObject;
}
class FollowCameraRig;

// Draws the chase camera back while a trailer is hitched, so the truck and
// its load stay in view together, and lets it in again once the trailer is off.
class HaulCamera : public eng::Component {
  public:
    float hitchedScale = 1.6f;  // the rig's size scale, times this, while hauling
    float rate = 1.5f;          // 1/s, how fast the framing eases between the two

    void LateUpdate() override;

  private:
    bool Hauling() const;
    std::weak_ptr<FollowCameraRig> rig_;
    std::weak_ptr<eng::GameObject> target_;
    float applied_ = 1.0f;  // the factor on the rig now
    bool looked_ = false;
};
