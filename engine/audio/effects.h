#pragma once

#include <vector>

#include "engine/audio/audio_clip.h"

namespace eng {

// The one-shot effects (UI click, impact, splash, coin) and the winch motor
// loop, synthesised in a few milliseconds at start. Mono, at `sampleRate`.
std::vector<AudioClip> SynthesizeEffects(int sampleRate);

}  // namespace eng
