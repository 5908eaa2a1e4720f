#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace eng {
class Registry;
}

// The volume slider of the settings window: shows the stored volume when it
// starts, then stores the slider's value and applies it as the master volume
// every frame.
class soundSettingsScript : public eng::Component {
  public:
    eng::ObjectRef volumeslider;  // an object with a Slider, value 0..1

    void Start() override;
    void Update() override;
};

// In scenes without the slider: applies the stored volume every frame, and
// the effects toggle when the scene starts, so the choices hold everywhere.
class Audioenable : public eng::Component {
  public:
    void Start() override;
    void Update() override;
};

void RegisterSoundSettings(eng::Registry& registry);
