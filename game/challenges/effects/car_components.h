#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/sequence.h"

namespace eng {
class Registry;
}

// The living details of a car model: lights that blink every two seconds,
// dashboard needles, readouts and the steering wheel and front wheels swinging
// with them. Any reference left empty is skipped.
class CarComponents : public eng::Component {
  public:
    bool blink = false;
    bool frontLightsOn = false;
    bool brakeEffectsOn = false;
    eng::ObjectRef brakeEffects, frontLightEffects, reverseEffect;
    eng::ObjectRef SpeedNeedle, RpmNeedle, steeringWheel, wheel_FR, wheel_FL;
    glm::vec2 SpeedNeedleRotateRange{0.0f};  // needle z angle at 0 and at 1, degrees
    glm::vec2 RpmNeedleRotateRange{0.0f};
    glm::vec3 SpeedEulers{0.0f};  // the needles' resting angles, degrees
    glm::vec3 RpmdEulers{0.0f};
    float _NeedleSmoothing = 1.0f;    // share of the way to the target per second
    float rotateNeedles = 0.0f;       // the sweep the needles, texts and wheels follow
    eng::ObjectRef txtSpeed, txtRPM;  // labels
    eng::ObjectRef sliderRPM;         // a slider

    void Start() override;
    void Update() override;

    static void Register(eng::Registry& registry);

  private:
    eng::Sequence Blinking();
    void MoveNeedle(const eng::ObjectRef& needle, const glm::vec3& rest, const glm::vec2& range, float dt);
    void SwingWheels(float dt);
};
