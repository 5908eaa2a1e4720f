#pragma once

#include <glm/vec3.hpp>
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "game/level/flow/input_manager.h"

namespace eng {
class ConfigurableJoint;
class LineRenderer;
}  // namespace eng

// Where the truck tows from: the model's "TowPoint" at its rear.
eng::GameObject* TowPointOf(const eng::GameObject& truck);

// A car waiting to be towed, on a trigger volume round it. Parked with its
// tow point 2..3 m (open at both ends) from the car, the player presses the
// tow button to couple it and again to let go.
class ToeEnable : public eng::Component {
  public:
    // The HUD's tow button was pressed; the first car to see it takes it.
    static inline bool& myclicked = InputManager_::towPressed;

    eng::ObjectRef TargetCar;    // the car: rigid body, joint, rope and ToeCarScript
    eng::ObjectRef emptyobject;  // what the car's joint holds on to while it is not towed
    eng::ObjectRef hologram;     // where to park
    bool towcar = false;         // towing now
    bool towcarenable = false;   // the truck's body is inside the trigger
    eng::Ref<eng::ConfigurableJoint> cj;
    float originalmass = 0.0f;  // kg, the truck's mass before the tow
    // kg the truck weighs while towing: heavy, so the car cannot throw it
    // about. A level whose road climbs hard with the car in tow sets less,
    // since a light truck's engine stalls at this weight on a steep grade.
    float towMass = 5000.0f;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnTriggerStay(eng::Collider& other) override;
    void OnTriggerExit(eng::Collider& other) override;
    void DoTow();
    void DestoryTow();

    // The distance the tow window is judged by, m; negative without a truck.
    float TowDistance() const;
    // A car of the live level is still waiting: its finish does not count yet.
    static bool CarLeftBehind();

  private:
    // Rope, joint and HUD back to the car waiting, the truck's mass untouched.
    void Unhook();

    std::weak_ptr<eng::GameObject> towedBy_;      // the truck the car was coupled to
    static inline std::vector<ToeEnable*> live_;  // enabled ones; the list ends with its scene
};

// The tow rope, from the car to the truck's tow point.
class ToeCarScript : public eng::Component {
  public:
    eng::Ref<eng::LineRenderer> linerenderer;
    eng::ObjectRef destination;                  // the truck's tow point
    glm::vec3 PointAlongline{0.0f, 0.1f, 0.0f};  // m, world offset of the rope's start from the car

    void Start() override;
    void Update() override;
    void retarget();
};
