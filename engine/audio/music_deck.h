#pragma once

#include <string>

#include "engine/audio/voice.h"

namespace eng {

class Mixer;

// The one music player: a clip, playing or not. It lives in the mixer, not in a
// scene, so a tune carries on across scene changes; switching clips crossfades.
class MusicDeck {
  public:
    // Unloads whatever plays (it stops) and loads `clip`.
    void SetClip(std::string clip);
    const std::string& clip() const { return clip_; }
    // Starts the loaded clip from its beginning, looping.
    void Play();
    void Stop();
    bool isPlaying() const { return playing_; }
    // Times Play started the tune; a resumed tune counts again.
    int starts() const { return starts_; }
    float volume = 0.8f;

  private:
    friend class Mixer;
    explicit MusicDeck(Mixer& mixer) : mixer_(mixer) {}
    void StartVoice();
    void ClipArrived(const std::string& name);

    Mixer& mixer_;
    std::string clip_;
    VoiceId voice_ = 0;
    bool playing_ = false;
    bool waiting_ = false;  // asked to play before the clip was composed
    int starts_ = 0;
};

}  // namespace eng
