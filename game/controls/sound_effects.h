#pragma once

#include "engine/core/component.h"
#include "engine/core/connection.h"
#include "engine/core/game_object.h"

namespace eng {
class AudioSource;
class Registry;
class World;
}  // namespace eng

// The game's interface sounds, on the effects channel (so the effects toggle
// and volume apply): a click for every button, a coin whenever the coin total
// changes (rewards paid, trucks bought), and a sting when the scene's success
// or failure panel comes up. It sits on "DATABASE", which every scene has.
// The truck's knocks go through it too: a hard landing, a tyre breaking off,
// water, the tow hook.
class SoundEffects : public eng::Component {
  public:
    eng::ObjectRef successPanel, failPanel;  // the level's result panels, if any
    float volume = 0.8f;
    float effectsBus = 1.0f;  // read-only: the mixer's effects channel volume, 0..1

    void Start() override;
    void Update() override;

    // A knock on the truck, `strength` 0..1 of the hardest the game expects:
    // louder and a little deeper the harder it was. Nothing below an audible
    // share, nothing in a scene without this component.
    static void PlayHit(eng::World& world, const char* clip, float strength);

    static void Register(eng::Registry& registry);

  private:
    void Play(const char* clip);
    eng::AudioSource* source_ = nullptr;
    int coins_ = 0;
    bool success_ = false, failed_ = false;
};
