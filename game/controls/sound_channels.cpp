/*
 * Keeps the player's sound choices in GameState and carries them to the audio engine: effects as a
 * bus volume of 0 or 1, the master volume as a static of the listener. Music is only stored here;
 * MusicManager starts and stops the deck.
 */
#include "game/controls/sound_channels.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_listener.h"
#include "engine/audio/mixer.h"
#include "engine/core/world.h"
#include "game/state/game_state.h"
#include "game/state/keys.h"

namespace sound {

bool EffectsOn() {
    return GameState::GetInt(keys::SFX, 1) != 0;
}

void SetEffectsOn(eng::World& world, bool on) {
    // Stored first, because ApplyEffects reads the toggle back from the store.
    GameState::SetInt(keys::SFX, on ? 1 : 0);
    ApplyEffects(world);
}

bool MusicOn() {
    return GameState::GetInt(keys::MUSIC, 1) != 0;
}

void StoreMusicOn(bool on) {
    GameState::SetInt(keys::MUSIC, on ? 1 : 0);
}

void ApplyEffects(eng::World& world) {
    if (eng::Mixer* mixer = world.service<eng::Mixer>())
        mixer->SetBusVolume(eng::Bus::Effects, EffectsOn() ? 1.0f : 0.0f);
}

void ApplyVolume() {
    const float v = GameState::GetFloat(keys::Soundvolume, 0.0f);
    // A stored value from an older build or a hand-edited store may be out of range.
    eng::AudioListener::volume = std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f;
}

}  // namespace sound
