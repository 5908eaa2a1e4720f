#include "game/level/flow/start_finish_lines.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "game/level/flow/gui_level_manager.h"
#include "game/services/my_review_manager.h"
#include "game/services/rewarded_video_script.h"
#include "game/state/car_choice.h"
#include "game/state/counter.h"
#include "game/state/game_state.h"
#include "game/state/keys.h"
#include "game/state/scene_names.h"

int layermask_to_layer(int mask) {
    if (mask <= 0) return -1;
    int layer = 0;
    for (unsigned v = static_cast<unsigned>(mask); v > 1; v >>= 1)
        ++layer;
    return layer;
}

void StartDedect::OnEnable() {
    eventon = false;
}

void StartDedect::OnTriggerEnter(eng::Collider& other) {
    if (other.gameObject().layer != layermask_to_layer(mask) || eventon) return;
    eventon = true;
    OnStartLine.Raise();
    eng::log::Info("OnStart");
}

void FinishDedect::ShowInterstitial() {
    RewardedVideoScript::ShowInterstitial();
}
// Only a scene that holds a review manager asks: a level opened on its own has none.
void FinishDedect::AskForReview() {
    if (auto* review = world().FindObjectOfType<MyReviewManager>()) review->ShowTheReview();
}

// Shown a level object, its finish line comes alive: the interstitial comes
// at the start of each level. The showroom's demonstration drive has a line
// too, enabled each time the menu opens; that is no level start, and an ad
// there would greet every visit to the menu.
void FinishDedect::OnEnable() {
    if (world().activeSceneName() != scenes::Main) ShowInterstitial();
    eventon = false;
}

void FinishDedect::OnTriggerEnter(eng::Collider& other) {
    const std::string& scene = world().activeSceneName();
    if (scene == scenes::Main) {
        // The showroom's demonstration drive ends here: show the truck again.
        if (eng::GameObject* menu = world().FindWithTag("Main"))
            if (auto* cars = menu->GetComponent<MenuCarSelection>()) cars->ShowCarAgain();
        return;
    }
    if (scene == scenes::NewTuning) {
        // A training run ends at every crossing and pays nothing; the
        // training manager listens for it.
        OnFinishLine.Raise();
        return;
    }
    if (other.gameObject().layer != layermask_to_layer(mask) || eventon) return;
    // Out of time, the level is lost: a truck that still rolls over the line
    // is paid nothing and unlocks nothing. The line stays armed for a level
    // given more time.
    if (const auto* result = world().FindObjectOfType<GUILevelManager>(); result && result->timeUp) {
        eng::log::Info("OnFinish after the time ran out: no reward");
        return;
    }
    // A challenge not done yet (a car to tow left behind) keeps the level on.
    if (FinishHeld()) return;
    Complete();
}

void FinishDedect::HoldFinishWhile(bool (*held)()) {
    if (std::find(finishHolds.begin(), finishHolds.end(), held) == finishHolds.end())
        finishHolds.push_back(held);
}

bool FinishDedect::FinishHeld() {
    for (bool (*held)() : finishHolds)
        if (held && held()) return true;
    return false;
}

bool FinishDedect::CompleteLevelOf(eng::World& world) {
    FinishDedect* line = world.FindObjectOfType<FinishDedect>();
    if (!line || line->eventon) return false;
    if (const auto* result = world.FindObjectOfType<GUILevelManager>(); result && result->Over())
        return false;
    line->Complete();
    return true;
}

void FinishDedect::Complete() {
    if (eventon) return;
    eventon = true;
    OnFinishLine.Raise();
    eng::log::Info("OnFinish");
    ShowInterstitial();

    const int cur = GameState::GetInt(keys::CurLev);
    const int high = GameState::GetInt(keys::HighLev);
    if (cur == high && cur < 32) GameState::SetInt(keys::HighLev, high + 1);

    mylevel = "Level " + std::to_string(cur);
    eng::log::Info(mylevel);

    const int review = CountUp(GameState::GetInt(keys::Review));
    GameState::SetInt(keys::Review, review);
    if (review > 1) AskForReview();
}
