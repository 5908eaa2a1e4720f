#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace eng {
class Registry;
class WheelCollider;
}  // namespace eng

// A truck's stored tuning: slider values 0..1 that map onto its wheels. Sits
// on the truck's "Wheels" object and drives the wheel colliders under it.
// Physical value = base + span * slider (the offset has no base); the truck's
// builder picks base and span so that the default sliders give exactly the
// authored wheels, so an untuned truck drives as it was built.
// A truck's default slider values and the prefix of its stored keys.
struct MechanicDefault {
    std::string KEY;  // key prefix, e.g. "Jeep03_"
    float wheelRadius = 0.5f, wheelOfset = 0.0f;
    float springLength = 0.5f, springStrength = 0.5f;
};

class MechanicTuning : public eng::Component {
  public:
    MechanicDefault MDefault;
    std::vector<eng::WheelCollider*> Wc;  // the wheels below this object, found when it wakes

    // Slider values 0..1 and what they map to.
    float wheelRadius = 0.5f, minRadius = 0.3f, maxRadius = 0.2f;                             // m
    float springLength = 0.5f, minSpringLength = 0.1f, maxSpringLength = 0.3f;                // m
    float springStrength = 0.5f, minSpringStrength = 30000.0f, maxSpringStrength = 60000.0f;  // N
    float wheelOfset = 0.0f, maxOffset = 0.15f;                                               // m, outward
    float meshRadius = 0.4f;  // m, the radius the visual wheels are modelled at

    // The values last applied to the wheels.
    float tempRadius = 0.0f, tempSpringLength = 0.0f, tempSpringStrength = 0.0f, tempWheelOffse = 0.0f;

    float CurrentRadius() const { return wheelRadius * maxRadius + minRadius; }
    float SpringLengthMetres() const { return minSpringLength + maxSpringLength * springLength; }
    float SpringForce() const { return minSpringStrength + maxSpringStrength * springStrength; }
    float RimOffset() const { return maxOffset * wheelOfset; }

    void Awake() override;
    void Start() override;
    void Update() override;

    void checkwheeltuning();
    void SaveSetting();
    void SetDefaults();
    // The truck whose keys these are, as the open screen names it.
    int TunedCarId() const;

    const std::vector<eng::WheelCollider*>& wheels() const { return Wc; }
    static void Register(eng::Registry& registry);

  private:
    void ApplyRadius();
};

// The tuning screen's panel: four sliders bound to one truck's tuning, a save
// and a defaults button. Nothing answers until a truck's tuning was handed over.
class GUITuning : public eng::Component {
  public:
    static inline std::shared_ptr<GUITuning> instance;  // while the panel is enabled

    std::shared_ptr<MechanicTuning> mTuning;
    bool enableTuning = false;
    eng::ObjectRef Wheel_Slider, Length_Slider, Strength_Slider, Offset_Slider;
    eng::ObjectRef savedtext;

    void SetMTuning(std::shared_ptr<MechanicTuning> tuning);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;

    void Save();
    void SetDefaults();
    void Back_();
    void Exit();
    void HideSaved();
    void OnChange_WheelRadius(float value);
    void OnChange_SpringLength(float value);
    void OnChange_SpringStrength(float value);
    void OnChange_WheelOffset(float value);

    static void Register(eng::Registry& registry);

  private:
    void MoveSliders();
};
