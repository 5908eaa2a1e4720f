/*
 * Shows the player's settings as marks and carries out each click on them. A click handler updates
 * its mark, writes the choice to GameState and then passes it to what is running: the steering
 * panel, the sound code or the renderer. Opening the window reads the store again, so the marks
 * also follow changes made elsewhere. The style buttons are numbered differently from the CONTROL
 * values they store, and MarkStyle and the ClickStyle handlers must agree on that mapping.
 */
#include "game/controls/gui_setting.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/data/registry.h"
#include "engine/render/render_tier.h"
#include "game/common/scene_objects.h"
#include "game/controls/direksiyon_v1.h"
#include "game/controls/music_manager.h"
#include "game/controls/sound_channels.h"
#include "game/state/game_state.h"
#include "game/state/keys.h"

using game::Show;

// Applies the stored quality to the renderer as well, so it takes effect without the window being
// opened.
void GUISetting::Start() {
    LoadSoundData();
    RefreshQuality();
}

// The toggles come from the store (the scene's values stand in for a first
// run), so the marks show what is really on.
void GUISetting::LoadSoundData() {
    // Without a stored key the field keeps its present value, so the first click flips what the
    // mark shows.
    sfx = GameState::HasKey(keys::SFX) ? sound::EffectsOn() : sfx;
    music = GameState::HasKey(keys::MUSIC) ? sound::MusicOn() : music;
    autoAccel = GameState::GetInt(keys::AUTOACCEL, 0) != 0;
    Show(sfx_border, sfx);
    Show(music_border, music);
    Show(autoAccel_border, autoAccel);
}

void GUISetting::OpenSetting() {
    // The frames show the stored style, not whatever was pressed last time.
    MarkStyle(GameState::GetInt(keys::CONTROL, 0));
    LoadSoundData();
    RefreshQuality();
    Show(SettingWindow, true);
}

// There is nothing to save here, as each choice was stored when it was clicked.
void GUISetting::CloseSetting() {
    Show(SettingWindow, false);
}

// Frame 01 stands for CONTROL 2, 02 for 0 and 03 for 1. Another value hides all three.
void GUISetting::MarkStyle(int control) {
    Show(border_style01, control == 2);
    Show(border_style02, control == 0);
    Show(border_style03, control == 1);
}

// The style must be stored before ReStart, because the panel reads CONTROL back from the store;
// the other way round it would set up the old style again. Marking the choice also makes the
// first-drive prompt close itself.
void GUISetting::PickStyle(int control, const char* logText) {
    MarkStyle(control);
    GameState::SetInt(keys::CONTROL, control);
    GameState::SetInt(keys::CONTROLCHOSEN, 1);
    eng::log::Info(logText);
    // A level behind the pause panel switches at once.
    if (direksiyon_v1* panel = direksiyon_v1::instance.get(); panel && panel->alive()) panel->ReStart();
}

void GUISetting::ClickStyle_01() {
    PickStyle(2, "Control Buttons");
}
void GUISetting::ClickStyle_02() {
    PickStyle(0, "Control Direksiyon");
}
void GUISetting::ClickStyle_03() {
    PickStyle(1, "Control Gyro");
}

void GUISetting::ClickSFX() {
    sfx = !sfx;
    Show(sfx_border, sfx);
    sound::SetEffectsOn(world(), sfx);
}

// The choice is stored before the manager is looked up, so it is kept even in a scene without a
// DATABASE object or a MusicManager on it.
void GUISetting::ClickMusic() {
    music = !music;
    Show(music_border, music);
    sound::StoreMusicOn(music);
    if (eng::GameObject* db = world().Find("DATABASE"))
        if (auto* mm = db->GetComponent<MusicManager>()) mm->GameDB__OnChangeSoundSetting(1, music);
}

void GUISetting::ClickAutoAccel() {
    autoAccel = !autoAccel;
    Show(autoAccel_border, autoAccel);
    GameState::SetInt(keys::AUTOACCEL, autoAccel ? 1 : 0);
    // Sets the one field instead of calling ReStart, which would make the panel forget the finger
    // on the wheel in the middle of a drive.
    if (direksiyon_v1* panel = direksiyon_v1::instance.get(); panel && panel->alive())
        panel->autoAccelerate = autoAccel;
}

// Writes the store and lets RefreshQuality read it back, so the marks and the renderer follow from
// the same value as at the start.
void GUISetting::ClickHigh() {
    GameState::SetInt(keys::QUALITY, 0);
    RefreshQuality();
}

void GUISetting::ClickLow() {
    GameState::SetInt(keys::QUALITY, 1);
    RefreshQuality();
}

// Any value but 0 is low, so a damaged store never asks for more than it can have.
void GUISetting::RefreshQuality() {
    const bool high = GameState::GetInt(keys::QUALITY, 0) == 0;
    Show(highBorder, high);
    Show(lowBorder, !high);
    eng::SetRenderTier(high ? eng::RenderTier::High : eng::RenderTier::Low);
    // Asked back from the renderer, so the field tells the tier in force rather than the one
    // requested.
    renderTier = eng::CurrentRenderTier() == eng::RenderTier::High ? 0 : 1;
}

// A window that is switched on under a hidden parent counts as closed, and so does a scene without
// a settings component.
bool GUISetting::AnyOpen(const eng::World& world) {
    const GUISetting* s = world.FindObjectOfType<GUISetting>(true);
    return s && s->SettingWindow && s->SettingWindow->activeInHierarchy();
}

void GUISetting::Register(eng::Registry& registry) {
    registry.Register<GUISetting>("GUISetting")
        .Field("SettingWindow", &GUISetting::SettingWindow)
        .Field("border_style01", &GUISetting::border_style01)
        .Field("border_style02", &GUISetting::border_style02)
        .Field("border_style03", &GUISetting::border_style03)
        .Field("sfx_border", &GUISetting::sfx_border)
        .Field("music_border", &GUISetting::music_border)
        .Field("highBorder", &GUISetting::highBorder)
        .Field("lowBorder", &GUISetting::lowBorder)
        .Field("autoAccel_border", &GUISetting::autoAccel_border)
        .Field("sfx", &GUISetting::sfx)
        .Field("music", &GUISetting::music)
        .Field("autoAccel", &GUISetting::autoAccel)
        .Field("renderTier", &GUISetting::renderTier)
        .Op("OpenSetting", &GUISetting::OpenSetting)
        .Op("CloseSetting", &GUISetting::CloseSetting)
        .Op("ClickStyle_01", &GUISetting::ClickStyle_01)
        .Op("ClickStyle_02", &GUISetting::ClickStyle_02)
        .Op("ClickStyle_03", &GUISetting::ClickStyle_03)
        .Op("ClickSFX", &GUISetting::ClickSFX)
        .Op("ClickMusic", &GUISetting::ClickMusic)
        .Op("ClickAutoAccel", &GUISetting::ClickAutoAccel)
        .Op("ClickHigh", &GUISetting::ClickHigh)
        .Op("ClickLow", &GUISetting::ClickLow)
        .Op("RefreshQuality", &GUISetting::RefreshQuality)
        .Op("LoadSoundData", &GUISetting::LoadSoundData);
}
