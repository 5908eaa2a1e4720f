#pragma once

#include <glm/vec3.hpp>
#include <memory>
#include <random>
#include <string>

#include "engine/core/component.h"
#include "engine/core/transform.h"
#include "engine/ui/tween.h"

namespace eng {
class Registry;
}

// The HUD's damage read-out: "DAMAGE 20" in red, fading out, on each hit
// until the finish line.
class GUIDamageView : public eng::Component {
  public:
    std::shared_ptr<eng::TweenAlpha> tAlpha;  // the fade on the label
    std::string crashKey;
    bool en = true;

    void Start() override;
    void OnEnable() override;
    void CarDamage__OnDamage(float damage);
    void FinishDedect__OnFinishLine() { en = false; }
};

// Shakes the camera for as many seconds as the damage amount. The rig moves
// the camera itself every frame, so the shake is an offset put on after the
// rig and taken off again before the next frame: it never drags the rig.
class CameraShake : public eng::Component {
  public:
    eng::ObjectRef camTransform;  // defaults to this object
    float shakeDuration = 0.0f;   // seconds left
    float shakeAmount = 0.7f;     // metres at most
    float decreaseFactor = 1.0f;  // seconds of shake used up per second
    glm::vec3 originalPos{0.0f};  // local position when enabled

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void LateUpdate() override;
    void CarDamage__OnDamage(float damage) { shakeDuration = damage; }

  private:
    glm::vec3 offset_{0.0f};  // what the last frame added
    // Its own sequence: a shake must not shift what the world's random
    // numbers give the rest of the game.
    std::mt19937 random_{0x5eedu};
};

// Puts a loose object back where it stood when it was first enabled, each
// time it is enabled again.
class Set_fallPos : public eng::Component {
  public:
    glm::vec3 Prev_pos{0.0f};
    glm::quat Prev_rot{1.0f, 0.0f, 0.0f, 0.0f};
    int i = 0;

    void OnEnable() override;
};

void RegisterDamageViews(eng::Registry& registry);
