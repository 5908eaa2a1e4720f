#pragma once

#include "engine/audio/mixer.h"
#include "engine/core/component.h"

namespace eng {

// A truck's engine: a synthesised tone that follows `rpm` (glides, never
// clicks) at `masterVolume`. Sounds while enabled; at 0 rpm it is silent, so
// winding the rpm down fades it out.
class EngineSound : public Component {
  public:
    float masterVolume = 1.0f;
    float rpm = 800.0f;
    int cylinders = 6;
    float maxRpm = 7000.0f;  // where the tone is at its brightest

    void Play();
    void Stop();
    bool isPlaying() const { return voice_ != 0; }

    void OnEnable() override { Play(); }
    void Update() override;
    void OnDisable() override { Stop(); }
    void OnDestroy() override { Stop(); }

  private:
    Mixer* mixer() const;

    VoiceId voice_ = 0;
    float sentVolume_ = 0.0f, sentRpm_ = 0.0f;
};

}  // namespace eng
