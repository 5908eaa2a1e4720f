#include "game/level/flow/level_result_types.h"

#include "engine/data/registry.h"
#include "game/common/scene_objects.h"
#include "game/level/flow/gui_level_manager.h"
#include "game/level/flow/input_manager.h"
#include "game/level/flow/level_timers.h"
#include "game/level/flow/result_widgets.h"
#include "game/level/flow/start_finish_lines.h"

namespace {

template <class T>
void RegisterClock(eng::TypeBuilder<T> type) {
    // Members of the shared base, seen through the registered type.
    type.Field("Minutes", static_cast<float T::*>(&LevelClock::Minutes))
        .Field("Sec_", static_cast<float T::*>(&LevelClock::Sec_))
        .Field("Milli_", static_cast<float T::*>(&LevelClock::Milli_))
        .Field("Timerdisplay", static_cast<eng::Ref<eng::Label> T::*>(&LevelClock::Timerdisplay))
        .Field("TimerOn", static_cast<bool T::*>(&LevelClock::TimerOn));
}

// The live HUD takes down its level-failed notice when the level gets more
// time, and restarts the scene for the result screen's restart button.
void HudHidesLevelFailed() {
    if (InputManager_* hud = InputManager_::im.get(); hud && hud->alive())
        game::Show(hud->_Levelfailed, false);
}
void HudRestarts() {
    if (InputManager_* hud = InputManager_::im.get(); hud && hud->alive()) hud->RestartScene();
}

}  // namespace

void RegisterLevelResultTypes(eng::Registry& registry) {
    static const eng::ScopedConnection extended =
        GUILevelManager::OnTimeExtended.Connect(&HudHidesLevelFailed);
    static const eng::ScopedConnection restart = GUILevelManager::OnRestart.Connect(&HudRestarts);
    registry.Register<StartDedect>("StartDedect")
        .Field("mask", &StartDedect::mask)
        .Field("eventon", &StartDedect::eventon);
    registry.Register<FinishDedect>("FinishDedect")
        .Field("mask", &FinishDedect::mask)
        .Field("eventon", &FinishDedect::eventon)
        .Field("mylevel", &FinishDedect::mylevel);
    registry.Register<GUILevelManager>("GUILevelManager")
        .Field("panelSuccess", &GUILevelManager::panelSuccess)
        .Field("panelPause", &GUILevelManager::panelPause)
        .Field("panelControls", &GUILevelManager::panelControls)
        .Field("panelButtons", &GUILevelManager::panelButtons)
        .Field("FullyCompleted", &GUILevelManager::FullyCompleted)
        .Field("damageLB", &GUILevelManager::damageLB)
        .Field("totalPoint", &GUILevelManager::totalPoint)
        .Field("videoAd", &GUILevelManager::videoAd)
        .Field("level_damage", &GUILevelManager::level_damage)
        .Field("endCoin", &GUILevelManager::endCoin)
        .Field("paidCoin", &GUILevelManager::paidCoin)
        .Field("damagelb", &GUILevelManager::damagelb)
        .Field("coinstotal", &GUILevelManager::coinstotal)
        .Field("alloffstuff", &GUILevelManager::alloffstuff)
        .Field("paused", &GUILevelManager::paused)
        .Field("held", &GUILevelManager::held)
        .Field("finished", &GUILevelManager::finished)
        .Field("timeUp", &GUILevelManager::timeUp)
        .Op("Click_Pause", &GUILevelManager::Click_Pause)
        .Op("Click_Contunie", &GUILevelManager::Click_Contunie)
        .Op("Click_Next", &GUILevelManager::Click_Next)
        .Op("Click_Main", &GUILevelManager::Click_Main)
        .Op("Click_Restart", &GUILevelManager::Click_Restart)
        .Op("videoAdClick", &GUILevelManager::videoAdClick)
        .Op("TimeUp", &GUILevelManager::TimeUp)
        .Op("TimeExtended", &GUILevelManager::TimeExtended)
        .Op("Back", &GUILevelManager::Back)
        .Op("CarDamage__OnDamage", &GUILevelManager::CarDamage__OnDamage);
    RegisterClock(registry.Register<Timer_Script>("Timer_Script")
                      .Op("Continue_afterwatchvideo", &Timer_Script::Continue_afterwatchvideo)
                      .Op("Continue_withGoldCoins", &Timer_Script::Continue_withGoldCoins));
    RegisterClock(registry.Register<Timer_Script1>("Timer_Script1"));
    registry.Register<GUILevelNoView>("GUILevelNoView").Field("filter", &GUILevelNoView::filter);
    registry.Register<finishparticlescript>("finishparticlescript")
        .Field("partical", &finishparticlescript::partical);
    registry.Register<tryAgainButton>("tryAgainButton").Op("OnClick", &tryAgainButton::OnClick);
}
