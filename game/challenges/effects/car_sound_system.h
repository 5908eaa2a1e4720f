#pragma once

#include <memory>

#include "engine/audio/engine_sound.h"
#include "engine/core/component.h"

namespace eng {
class Registry;
}

class CarController;

// The truck's engine note: follows the controller's engine figure while the
// level runs, and winds down to silence once the finish line is crossed.
class CarSoundSystem : public eng::Component {
  public:
    std::shared_ptr<CarController> CControl;  // source of `carRpm`
    std::shared_ptr<eng::EngineSound> RC;     // the engine sound it drives
    float accelerationSpeed = 1000.0f;        // sound rpm per unit of `carRpm`
    float idle = 900.0f;                      // rpm
    float maxRPM = 7000.0f;                   // rpm
    float rpm = 0.0f;                         // the last rpm sent while following
    bool en = true;                           // following the truck; false after the finish

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;

    void FinishDedect__OnFinishLine() { en = false; }

    static void Register(eng::Registry& registry);
};
