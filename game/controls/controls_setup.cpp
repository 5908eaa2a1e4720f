#include "game/controls/controls_setup.h"

#include "game/controls/direksiyon_v1.h"
#include "game/controls/first_run_style.h"
#include "game/controls/gui_setting.h"
#include "game/controls/hud_scale.h"
#include "game/controls/screen_settings.h"
#include "game/controls/sound_effects.h"
#include "game/controls/sound_settings.h"

void RegisterControlTypes(eng::Registry& registry) {
    direksiyon_v1::Register(registry);
    GUISetting::Register(registry);
    FirstRunStyle::Register(registry);
    HudScale::Register(registry);
    SoundEffects::Register(registry);
    RegisterSoundSettings(registry);
    RegisterScreenSettings(registry);
}
