#include "game/garage/live_wheel_tuning.h"

#include "engine/physics/wheel_collider.h"
#include "game/garage/wheel_resize.h"

namespace {

bool Moved(const TrackedSlider& slider) {
    if (slider.value == slider.applied) return false;
    slider.applied = slider.value;
    return true;
}

}  // namespace

void ApplyMovedSliders(const std::vector<eng::WheelCollider*>& wheels, const WheelSliders& sliders,
                       const WheelSetting& setting, float meshRadius) {
    if (Moved(sliders.radius)) ResizeWheels(wheels, setting.radius, meshRadius);
    if (Moved(sliders.springLength))
        for (eng::WheelCollider* w : wheels)
            w->SetSpringLength(setting.springLength);
    if (Moved(sliders.springStrength))
        for (eng::WheelCollider* w : wheels)
            w->SetSpringMaxForce(setting.springForce);
    if (Moved(sliders.rimOffset))
        for (eng::WheelCollider* w : wheels)
            w->SetRimOffset(setting.rimOffset);
}
