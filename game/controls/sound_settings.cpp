/*
 * Connects the stored volume to the master volume, with or without a slider in the scene. Both
 * components apply it every frame, and soundSettingsScript first writes the slider's value to the
 * store.
 */
#include "game/controls/sound_settings.h"

#include <algorithm>

#include "engine/data/registry.h"
#include "engine/ui/widgets.h"
#include "game/controls/sound_channels.h"
#include "game/state/game_state.h"
#include "game/state/keys.h"

namespace {

eng::Slider* SliderOf(const eng::ObjectRef& o) {
    return o ? o->GetComponent<eng::Slider>() : nullptr;
}

}  // namespace

void soundSettingsScript::Start() {
    // The slider must take the stored value before the first Update, which would otherwise
    // overwrite the store with the slider's initial value.
    if (eng::Slider* s = SliderOf(volumeslider)) s->SetValue(GameState::GetFloat(keys::Soundvolume, 0.0f));
    sound::ApplyEffects(world());
}

void soundSettingsScript::Update() {
    // Without a slider the store is left alone and its volume still applies.
    if (eng::Slider* s = SliderOf(volumeslider))
        GameState::SetFloat(keys::Soundvolume, std::clamp(s->value, 0.0f, 1.0f));
    sound::ApplyVolume();
}

void Audioenable::Start() {
    sound::ApplyEffects(world());
    sound::ApplyVolume();
}

void Audioenable::Update() {
    sound::ApplyVolume();
}

void RegisterSoundSettings(eng::Registry& registry) {
    registry.Register<soundSettingsScript>("soundSettingsScript")
        .Field("volumeslider", &soundSettingsScript::volumeslider);
    registry.Register<Audioenable>("Audioenable");
}
