#include "engine/audio/audio_types.h"

#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/engine_sound.h"
#include "engine/data/registry.h"

namespace eng {

void RegisterAudioTypes(Registry& registry) {
    registry.Register<AudioSource>("AudioSource")
        .Field("clip", &AudioSource::clip)
        .Field("volume", &AudioSource::volume)
        .Field("pitch", &AudioSource::pitch)
        .Field("loop", &AudioSource::loop)
        .Field("playOnAwake", &AudioSource::playOnAwake)
        .Field("channel", &AudioSource::channel)
        .Field("isPlaying", &AudioSource::isPlaying)
        .Op("Play", &AudioSource::Play)
        .Op("Stop", &AudioSource::Stop)
        .Op("PlayOneShot", &AudioSource::PlayOneShot);
    registry.Register<AudioListener>("AudioListener").Static("volume", &AudioListener::volume);
    registry.Register<EngineSound>("EngineSound")
        .Field("masterVolume", &EngineSound::masterVolume)
        .Field("rpm", &EngineSound::rpm)
        .Field("cylinders", &EngineSound::cylinders)
        .Field("maxRpm", &EngineSound::maxRpm)
        .Op("Play", &EngineSound::Play)
        .Op("Stop", &EngineSound::Stop);
}

}  // namespace eng
