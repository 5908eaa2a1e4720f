#pragma once

#include <string>

#include "engine/audio/mixer.h"
#include "engine/core/component.h"

namespace eng {

// Plays a clip by name on the effects channel (or the music channel). Plays
// when enabled if `playOnAwake`; stops when disabled or destroyed. Volume and
// pitch written while it plays follow on the next frame step.
class AudioSource : public Component {
  public:
    std::string clip;
    float volume = 1.0f;
    float pitch = 1.0f;
    bool loop = false;
    bool playOnAwake = true;
    int channel = 0;         // 0 effects, 1 music
    bool isPlaying = false;  // read-only: refreshed every frame

    void Play();
    void Stop();
    // Fires `clipName` once at this source's volume and pitch, alongside
    // whatever the source plays; it ends by itself.
    void PlayOneShot(std::string clipName);

    void OnEnable() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    Mixer* mixer() const;
    VoiceParams Params() const;

    VoiceId voice_ = 0;
    float sentVolume_ = 1.0f, sentPitch_ = 1.0f;
};

}  // namespace eng
