#include "game/challenges/mission/haul_camera.h"

#include <algorithm>

#include "engine/core/time.h"
#include "engine/core/world.h"
#include "game/challenges/mission/dorse.h"
#include "game/controls/follow_camera_rig.h"

bool HaulCamera::Hauling() const {
    for (const auto& child : gameObject().children())
        if (const Dorse* d = child->GetComponent<Dorse>(); d && d->hitched) return true;
    return false;
}

void HaulCamera::LateUpdate() {
    if (!looked_) {
        looked_ = true;
        if (FollowCameraRig* found = world().FindObjectOfType<FollowCameraRig>(true))
            rig_ = std::static_pointer_cast<FollowCameraRig>(found->shared_from_this());
    }
    const std::shared_ptr<FollowCameraRig> rig = rig_.lock();
    if (!rig || !rig->alive()) return;
    // A new target gets its own fit from the rig: start again from there.
    if (target_.lock() != rig->target) {
        target_ = rig->target;
        applied_ = 1.0f;
    }
    const float wanted = Hauling() ? hitchedScale : 1.0f;
    const float dt = static_cast<float>(world().time().deltaTime());
    const float next = applied_ + (wanted - applied_) * std::min(1.0f, rate * dt);
    rig->sizeScale *= next / applied_;
    applied_ = next;
}
