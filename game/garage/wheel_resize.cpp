#include "game/garage/wheel_resize.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/wheel_collider.h"

void ScaleVisualWheels(const std::vector<eng::WheelCollider*>& wheels, float radius, float meshRadius) {
    const float scale = meshRadius > 0.0f ? radius / meshRadius : 1.0f;
    for (eng::WheelCollider* w : wheels)
        if (w->visualWheel) w->visualWheel->transform().localScale = glm::vec3(scale);
}

void ResizeWheels(const std::vector<eng::WheelCollider*>& wheels, float radius, float meshRadius) {
    for (eng::WheelCollider* w : wheels) {
        w->SetRadius(radius);
        w->ResetWheelData();
        w->Restart();
    }
    ScaleVisualWheels(wheels, radius, meshRadius);
}
