#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace eng {
class Registry;
}

// An orbit camera: drag to turn around the target, scroll to zoom, and when
// left alone it starts turning slowly by itself.
class CameraRotate : public eng::Component {
  public:
    eng::ObjectRef targetObject;  // orbit centre; made at start when missing
    glm::vec3 targetOffset{0.0f};
    float averageDistance = 5.0f;
    float maxDistance = 20.0f;
    float minDistance = 0.6f;
    float xSpeed = 200.0f;
    float ySpeed = 200.0f;
    int yMinLimit = -80;
    int yMaxLimit = 80;
    int XMinLimit = -80;
    int XMaxLimit = 80;
    int zoomSpeed = 40;
    float panSpeed = 0.3f;
    float zoomDampening = 5.0f;
    float rotateOnOff = 1.0f;  // idle seconds (in 0.02 ticks) before turning by itself; <= 0 never

    float xDeg = 0.0f, yDeg = 0.0f;  // yaw and pitch, degrees
    float currentDistance = 0.0f, desiredDistance = 0.0f;
    glm::quat currentRotation{1, 0, 0, 0}, desiredRotation{1, 0, 0, 0}, rotation{1, 0, 0, 0};
    glm::vec3 position{0.0f};
    float idleTimer = 0.0f, idleSmooth = 0.0f;

    void Start() override;
    void OnEnable() override;
    void LateUpdate() override;

    static void Register(eng::Registry& registry);

    // Wraps an angle once into -360..360, then clamps it to the limits.
    static float ClampAngle(float angle, float min, float max);

  private:
    void Init();
    void Turn(float t);
    bool started_ = false;
};
