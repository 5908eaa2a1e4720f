#pragma once

namespace eng {
class World;
}

// The player's sound choices as the mixer applies them. The mixer outlives
// scenes, so applying once per scene start is enough; the toggles and the
// slider apply again as they change.
namespace sound {

// Sound effects (clicks, coins, stings, impacts, splashes, the winch, the
// engine) on or off, from "SFX" (default on).
bool EffectsOn();
void SetEffectsOn(eng::World& world, bool on);
// Music on or off, from "MUSIC" (default on).
bool MusicOn();
void StoreMusicOn(bool on);
// Puts the stored effects toggle on the mixer's effects channel.
void ApplyEffects(eng::World& world);
// The master volume, 0..1, from "Soundvolume" (absent reads 0: silent until
// the menu's first run has stored 1).
void ApplyVolume();

}  // namespace sound
