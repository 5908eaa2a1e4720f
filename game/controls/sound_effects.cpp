#include "game/controls/sound_effects.h"

#include <algorithm>

#include "engine/audio/audio_source.h"
#include "engine/audio/clip_names.h"
#include "engine/audio/mixer.h"
#include "engine/core/world.h"
#include "engine/data/registry.h"
#include "engine/ui/widgets.h"
#include "game/controls/sound_channels.h"
#include "game/state/game_state.h"
#include "game/state/keys.h"

void SoundEffects::Start() {
    source_ = gameObject().GetComponent<eng::AudioSource>();
    if (!source_) {
        auto added = gameObject().AddComponent<eng::AudioSource>();
        added->playOnAwake = false;
        source_ = added.get();
    }
    source_->channel = 0;
    sound::ApplyEffects(world());
    coins_ = GameState::GetInt(keys::TotalCoinsGame);
    success_ = successPanel && successPanel->activeInHierarchy();
    failed_ = failPanel && failPanel->activeInHierarchy();
    ListenUntilDestroyed(eng::Button::clicked.Connect([this] { Play(eng::clips::UiClick); }));
}

void SoundEffects::Update() {
    const int coins = GameState::GetInt(keys::TotalCoinsGame);
    if (coins != coins_) Play(eng::clips::Coin);
    coins_ = coins;
    const bool success = successPanel && successPanel->activeInHierarchy();
    const bool failed = failPanel && failPanel->activeInHierarchy();
    if (success && !success_) Play(eng::clips::StingSuccess);
    if (failed && !failed_) Play(eng::clips::StingFail);
    success_ = success;
    failed_ = failed;
    if (const eng::Mixer* mixer = world().service<eng::Mixer>())
        effectsBus = mixer->busVolume(eng::Bus::Effects);
}

void SoundEffects::Play(const char* clip) {
    if (!source_ || !source_->alive()) return;
    source_->volume = volume;
    source_->PlayOneShot(clip);
}

void SoundEffects::PlayHit(eng::World& world, const char* clip, float strength) {
    constexpr float kQuietest = 0.15f;  // a share of the sound's full volume a player still hears
    const float s = std::clamp(strength, 0.0f, 1.0f);
    SoundEffects* effects = world.FindObjectOfType<SoundEffects>();
    if (s <= 0.0f || !effects || !effects->source_ || !effects->source_->alive()) return;
    eng::AudioSource& source = *effects->source_;
    source.volume = effects->volume * (kQuietest + (1.0f - kQuietest) * s);
    source.pitch = 1.1f - 0.25f * s;
    source.PlayOneShot(clip);
    source.pitch = 1.0f;
}

void SoundEffects::Register(eng::Registry& registry) {
    registry.Register<SoundEffects>("SoundEffects")
        .Field("successPanel", &SoundEffects::successPanel)
        .Field("failPanel", &SoundEffects::failPanel)
        .Field("volume", &SoundEffects::volume)
        .Field("effectsBus", &SoundEffects::effectsBus);
}
