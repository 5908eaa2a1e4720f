#pragma once

#include "engine/core/component.h"

namespace eng {

class Mixer;

// The ear of the scene. Its static `volume` (0..1) is the master volume of
// everything the game plays, readable and writable by name from scenes and
// scripts ("AudioListener.volume"). A write reaches the mixer at the end of
// the frame; a change made through the mixer shows here from then on.
class AudioListener : public Component {
  public:
    static inline float volume = 1.0f;

    // End of frame: hands a changed `volume` to the mixer, or mirrors the mixer's.
    static void Sync(Mixer& mixer);
    // A fresh mixer starts at full volume.
    static void Reset();

  private:
    static inline float synced_ = 1.0f;
};

}  // namespace eng
