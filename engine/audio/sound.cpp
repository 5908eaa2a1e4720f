#include "engine/audio/sound.h"

#include "engine/core/world.h"

namespace eng {

VoiceId PlaySound(World& world, std::string_view clip, float volume, float pitch) {
    Mixer* mixer = world.service<Mixer>();
    return mixer ? mixer->Play(clip, {volume, pitch, false, Bus::Effects, 0.0f}) : 0;
}

void SetListenerVolume(World& world, float volume) {
    if (Mixer* mixer = world.service<Mixer>()) mixer->SetMasterVolume(volume);
}

float ListenerVolume(const World& world) {
    const Mixer* mixer = world.service<Mixer>();
    return mixer ? mixer->masterVolume() : 1.0f;
}

}  // namespace eng
