/*
 * Keeps the static volume and the mixer's master volume equal; a changed static wins.
 */
#include "engine/audio/audio_listener.h"

#include "engine/audio/mixer.h"

namespace eng {

void AudioListener::Sync(Mixer& mixer) {
    if (volume != synced_) mixer.SetMasterVolume(volume);
    volume = synced_ = mixer.masterVolume();
}

void AudioListener::Reset() {
    volume = synced_ = 1.0f;
}

}  // namespace eng
