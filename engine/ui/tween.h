#pragma once

#include <glm/vec4.hpp>
#include <string>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/data/binding.h"

namespace eng {

// Drives a value from `from` to `to` over `duration` seconds (scaled time
// unless `ignoreTimeScale`) after `delay`. Style "once" stops at the end and
// notifies once (`onFinished` bindings, then the `finished` event); "loop"
// starts over and "pingpong" turns round, neither finishing. Enabling the
// object restarts it when `playOnEnable`.
class Tween : public Component {
  public:
    float duration = 1.0f;
    float delay = 0.0f;
    std::string style = "once";  // "once", "loop", "pingpong"
    bool ignoreTimeScale = false;
    bool playOnEnable = true;
    bool deactivateOnFinish = false;  // hides its object when it has played to the end
    Bindings onFinished;
    Event<Tween> finished;  // raised by the tween itself; others connect

    float factor() const { return factor_; }  // 0..1, where the value is
    bool playing() const { return playing_; }

    // Back to the start value, stopped; the next PlayForward runs from there.
    void ResetToBeginning();
    void PlayForward();
    void PlayReverse();

    void OnEnable() override;
    void Update() override;

  protected:
    // Sets the driven value for a factor 0..1.
    virtual void Apply(float t) = 0;

  private:
    void Finish();
    double elapsed_ = 0.0;  // seconds into the tween, 0..duration
    double delayLeft_ = 0.0;
    float factor_ = 0.0f;
    int direction_ = 1;
    bool playing_ = false;
};

// Fades the object's panel alpha, or the alpha of its graphic's colour.
class TweenAlpha : public Tween {
  public:
    float from = 0.0f;
    float to = 1.0f;

  protected:
    void Apply(float t) override;
};

// Blends the colour of the object's graphic.
class TweenColor : public Tween {
  public:
    glm::vec4 from{1.0f};
    glm::vec4 to{1.0f};

  protected:
    void Apply(float t) override;
};

}  // namespace eng
