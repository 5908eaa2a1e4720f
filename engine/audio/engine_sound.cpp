#include "engine/audio/engine_sound.h"

#include "engine/core/world.h"

namespace eng {
namespace {
// The synth peaks near 0.45: the engine sits above the music, below the limiter.
constexpr float kLevel = 0.85f;
}  // namespace

Mixer* EngineSound::mixer() const {
    return world().service<Mixer>();
}

void EngineSound::Play() {
    Mixer* m = mixer();
    if (!m) return;
    if (voice_) m->Stop(voice_, 0.05f);
    voice_ = m->PlayEngine({cylinders, maxRpm}, rpm, masterVolume * kLevel);
    sentVolume_ = masterVolume;
    sentRpm_ = rpm;
}

void EngineSound::Stop() {
    if (Mixer* m = mixer(); m && voice_) m->Stop(voice_, 0.08f);
    voice_ = 0;
}

void EngineSound::Update() {
    Mixer* m = mixer();
    if (!m || !voice_) return;
    if (masterVolume != sentVolume_) m->SetVolume(voice_, (sentVolume_ = masterVolume) * kLevel);
    if (rpm != sentRpm_) m->SetEngineRpm(voice_, sentRpm_ = rpm);
}

}  // namespace eng
