/*
 * Drives one mixer voice from the component's fields, with id 0 for none: Play starts it, Update
 * forwards a changed volume or pitch and forgets a voice that has ended, Stop ends it.
 */
#include "engine/audio/audio_source.h"

#include "engine/core/world.h"

namespace eng {

Mixer* AudioSource::mixer() const {
    return world().service<Mixer>();
}

VoiceParams AudioSource::Params() const {
    VoiceParams p;
    p.volume = volume;
    p.pitch = pitch;
    p.loop = loop;
    p.bus = channel == 1 ? Bus::Music : Bus::Effects;
    return p;
}

void AudioSource::Play() {
    Mixer* m = mixer();
    if (!m) return;
    // The id is about to be overwritten; a looping voice left running could no longer be stopped
    // from here.
    if (voice_) m->Stop(voice_);
    voice_ = m->Play(clip, Params());
    sentVolume_ = volume;
    sentPitch_ = pitch;
    isPlaying = voice_ != 0;
}

void AudioSource::Stop() {
    if (Mixer* m = mixer(); m && voice_) m->Stop(voice_);
    voice_ = 0;
    isPlaying = false;
}

void AudioSource::PlayOneShot(std::string clipName) {
    if (Mixer* m = mixer()) {
        VoiceParams p = Params();
        // The voice id is not kept, so Stop could never end a looping one.
        p.loop = false;
        m->Play(clipName, p);
    }
}

void AudioSource::OnEnable() {
    if (playOnAwake && !clip.empty()) Play();
}

void AudioSource::Update() {
    Mixer* m = mixer();
    if (!m || !voice_) return;
    if (!m->IsPlaying(voice_)) {
        voice_ = 0;
        isPlaying = false;
        return;
    }
    if (volume != sentVolume_) m->SetVolume(voice_, sentVolume_ = volume);
    if (pitch != sentPitch_) m->SetPitch(voice_, sentPitch_ = pitch);
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::OnDestroy() {
    Stop();
}

}  // namespace eng
