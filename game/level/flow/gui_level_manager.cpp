#include "game/level/flow/gui_level_manager.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "game/common/scene_objects.h"
#include "game/controls/first_run_style.h"
#include "game/services/game_services_stand_ins.h"
#include "game/state/coins.h"
#include "game/state/game_state.h"
#include "game/state/keys.h"
#include "game/state/scene_loader.h"
#include "game/state/scene_names.h"

using game::SetLabel;
using game::Show;

// The loader's level number outlives its scene; a level opened any other
// way ("Game" from the menu) must not be paid as the last numbered level the
// player happened to open before. Set in the wake pass, so a request made
// from the scene's first frame on (a next level) is never overwritten.
void GUILevelManager::Awake() {
    SceneLoader::_levelNo = scenes::NumberOfLevelScene(world().activeSceneName());
}

// Joined once, at start; a disable leaves for good (a level scene never
// re-enables its result screen, and start does not run again).
void GUILevelManager::Start() {
    level_damage = 0;
    ListenWhileEnabled(truck_events::started.Connect(this, &GUILevelManager::StartDedect__OnStartLine));
    ListenWhileEnabled(truck_events::finished.Connect(this, &GUILevelManager::FinishDedect__OnFinishLine));
    ListenWhileEnabled(truck_events::damaged.Connect(this, &GUILevelManager::CarDamage__OnDamage));
    ListenWhileEnabled(truck_events::spawned.Connect(this, &GUILevelManager::LevelCarLoader__OnSpawn));
    chooser_ = world().FindObjectOfType<FirstRunStyle>();
    HoldForChooser();
}

void GUILevelManager::Update() {
    HoldForChooser();
}

// The pause panel, opened over the question, takes the hold over (Click_Pause)
// and hands it back as it goes.
void GUILevelManager::HoldForChooser() {
    const bool asking = chooser_ && chooser_->Asking();
    if (asking == held) return;
    if (asking) {
        if (paused || Over()) return;
        held = paused = true;
        OnPause.Raise();
    } else {
        held = paused = false;
        OnContunie.Raise();
    }
}

void GUILevelManager::LevelCarLoader__OnSpawn(TruckSpawn& /*spawn*/) {
    if (paused) OnPause.Raise();
}

void GUILevelManager::OnApplicationPause(bool goingAway) {
    if (goingAway && (!paused || held)) Click_Pause();
}

void GUILevelManager::OnApplicationFocus(bool focused) {
    if (!focused && (!paused || held)) Click_Pause();
}

// Halves go to the even neighbour: 12.5 counts as 12, 13.5 as 14.
void GUILevelManager::CarDamage__OnDamage(float amount) {
    level_damage += static_cast<int>(std::nearbyint(amount));
}

void GUILevelManager::FinishDedect__OnFinishLine() {
    finished = true;
    if (SceneLoader::_levelNo == 100) {
        Show(panelControls, false);
        Show(panelSuccess, false);
        Show(FullyCompleted, true);
        ArchievementManager::Challenge_Set(100);
        return;
    }
    Show(panelControls, false);
    Show(panelSuccess, true);
    SetLabel(damageLB, std::to_string(level_damage * 10));
    endCoin = 2500 - 10 * level_damage;
    SetLabel(totalPoint, std::to_string(endCoin));
    eng::log::Info("sucessTotalcoins" + std::to_string(endCoin));
    // Credited once, here, with whatever the card shows as won beside it.
    LevelWinnings won{.reward = endCoin};
    OnWinnings.Raise(won);
    paidCoin = won.Total();
    // No floor: a battered truck can cost more than the level pays.
    coins::Add(paidCoin);
    OnPaid.Raise(paidCoin);
    const int shownDamage = level_damage * 10;
    SetLabel(damagelb, (shownDamage > 0 ? "-" : "") + std::to_string(shownDamage));
    SetLabel(coinstotal, std::to_string(endCoin));
    const std::string best = keys::Store(GameState::GetInt(keys::CurLev));
    if (GameState::GetInt(best) < endCoin) GameState::SetInt(best, endCoin);
    game::ShowAll(alloffstuff, false);
}

// A finished or failed level has nothing left to pause.
void GUILevelManager::Click_Pause() {
    if (Over()) return;
    // The panel takes over from the steering question's hold; the question
    // holds the level again once the panel is gone.
    held = false;
    paused = true;
    OnPause.Raise();
    Show(panelControls, false);
    Show(panelButtons, false);
    Show(panelPause, true);
}

// The driving controls come back only to a level that can still be won; the
// truck of a finished level stays held by its brakes.
void GUILevelManager::Click_Contunie() {
    Show(panelPause, false);
    if (Over()) return;
    paused = false;
    OnContunie.Raise();
    Show(panelControls, true);
    Show(panelButtons, true);
}

void GUILevelManager::TimeUp() {
    if (finished) return;
    timeUp = true;
    paused = false;
    Show(panelPause, false);
    Show(panelControls, false);
}

void GUILevelManager::TimeExtended() {
    if (!timeUp) return;
    timeUp = false;
    OnTimeExtended.Raise();
    Show(panelControls, true);
}

void GUILevelManager::Back() {
    if (leaving_) return;  // one press leaves; the next must not ask for a second load
    if (Over()) {
        leaving_ = true;
        Click_Main();
    } else if (paused && !held) {
        Click_Contunie();
    } else {
        Click_Pause();
    }
}

void GUILevelManager::Click_Next() {
    Show(panelSuccess, false);
    SceneLoader::NextLevel();
}

void GUILevelManager::Click_Main() {
    Show(panelSuccess, false);
    SceneLoader::GoMain();
}

void GUILevelManager::Click_Restart() {
    OnRestart.Raise();
}

void GUILevelManager::videoAdClick() {
    Show(videoAd, false);
    SetLabel(totalPoint, std::to_string(2 * endCoin));
}
