#pragma once

#include <string_view>

#include "engine/audio/mixer.h"

namespace eng {

class World;

// Shortcuts for game code that just wants a sound: no-ops (returning 0) in a
// world without a mixer, such as a test's.
VoiceId PlaySound(World& world, std::string_view clip, float volume = 1.0f, float pitch = 1.0f);
// The listener volume, 0..1, for everything the game plays.
void SetListenerVolume(World& world, float volume);
float ListenerVolume(const World& world);

}  // namespace eng
