#include "game/challenges/mission/mission_gui.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/ui/tween.h"
#include "engine/ui/widgets.h"
#include "game/challenges/mission/dorse.h"
#include "game/challenges/mission/mission_kit.h"
#include "game/common/scene_objects.h"
#include "game/level/flow/start_finish_lines.h"
#include "game/state/scene_loader.h"

using game::SetLabel;
using game::Show;

namespace {

eng::TweenAlpha* FadeOf(const eng::ObjectRef& panel) {
    return panel ? panel->GetComponent<eng::TweenAlpha>() : nullptr;
}

void Replay(const eng::ObjectRef& panel) {
    Show(panel, true);
    if (eng::TweenAlpha* fade = FadeOf(panel)) {
        fade->ResetToBeginning();
        fade->PlayForward();
    }
}

}  // namespace

void GUIPanel_MissionSuccess::Start() {
    if (eng::TweenAlpha* fade = FadeOf(panel))
        ListenUntilDestroyed(fade->finished.Connect(this, &GUIPanel_MissionSuccess::finishTweenAlpha));
}
void GUIPanel_MissionSuccess::OpenPanel(MissionKit* mKit) {
    Replay(panel);
    SetLabel(addCoinLabel, "+" + std::to_string(mKit ? mKit->successCoin : 0));
}
void GUIPanel_MissionSuccess::Close() {
    Show(panel, false);
}
void GUIPanel_MissionSuccess::finishTweenAlpha() {
    Close();
}

void GUIPanel_MissionError::Start() {
    if (eng::TweenAlpha* fade = FadeOf(panel))
        ListenUntilDestroyed(fade->finished.Connect(this, &GUIPanel_MissionError::finishTweenAlpha));
}
void GUIPanel_MissionError::OpenPanel() {
    Replay(panel);
}
void GUIPanel_MissionError::Close() {
    Show(panel, false);
}
void GUIPanel_MissionError::finishTweenAlpha() {
    Close();
}

void GUIPanel_MissionResult::EndMission(int totalCount, int success, int error, int bonus) {
    SetLabel(lbTotal, std::to_string(totalCount));
    SetLabel(lbSuccess, std::to_string(success));
    SetLabel(lbError, std::to_string(error));
    SetLabel(lbBonus, std::to_string(bonus));
}
void GUIPanel_MissionResult::ClickHome() {
    Show(gameObject().shared_from_this(), false);
    SceneLoader::GoMain();
}
void GUIPanel_MissionResult::ClickRestart() {
    Show(gameObject().shared_from_this(), false);
    SceneLoader::RestartLevel();
}

MissionGUI* MissionGUI::Live() {
    return instance && instance->alive() ? instance.get() : nullptr;
}

bool MissionGUI::MissionRunning() {
    const MissionGUI* gui = Live();
    return gui && gui->isActiveAndEnabled() && !gui->endgame;
}

void MissionGUI::Awake() {
    instance = std::static_pointer_cast<MissionGUI>(shared_from_this());
}

void MissionGUI::OnDestroy() {
    game::ReleaseStatic(instance, this);
}

void MissionGUI::OnEnable() {
    ListenWhileEnabled(GUILevelManager::OnWinnings.Connect(this, &MissionGUI::GUILevelManager__OnWinnings));
    ListenWhileEnabled(GUILevelManager::OnPaid.Connect(this, &MissionGUI::GUILevelManager__OnPaid));
}

void MissionGUI::GUILevelManager__OnWinnings(LevelWinnings& won) {
    if (endgame) won.bonus += totalbonus;
}

void MissionGUI::GUILevelManager__OnPaid(int paid) {
    if (endgame && _GUIPanel_MissionResult) SetLabel(_GUIPanel_MissionResult->lbPaid, std::to_string(paid));
}

void MissionGUI::Start() {
    total = missionCount;
    ShowCount();
}

void MissionGUI::ShowCount() {
    SetLabel(missionLB, "MISSIONS : " + std::to_string(missionCount));
}

void MissionGUI::CheckMissions() {
    --missionCount;
    ShowCount();
    if (missionCount > 0 || endgame) return;
    OnEndMissions.Raise();
    Show(controlPanel, false);
    Show(buttonsPanel, false);
    if (_GUIPanel_MissionResult) {
        Show(_GUIPanel_MissionResult->gameObject().shared_from_this(), true);
        _GUIPanel_MissionResult->EndMission(total, successCount, errorCount, totalbonus);
    }
    endgame = true;
    LateUpdate();
    // A mission level is won when its missions are over, wherever the truck
    // stands: the drop-off may lie past the finish line, which waited. The
    // figures above join the level's one card, which pays them.
    if (FinishDedect::CompleteLevelOf(world())) return;
    // A level already lost (out of time) keeps its failed notice alone.
    if (const auto* level = world().FindObjectOfType<GUILevelManager>();
        level && level->timeUp && _GUIPanel_MissionResult)
        Show(_GUIPanel_MissionResult->gameObject().shared_from_this(), false);
}

// Crates still falling after the end (the one that ended it among them)
// show on the result as they land.
void MissionGUI::LateUpdate() {
    if (!endgame || !_GUIPanel_MissionResult) return;
    std::string report = CargoReport();
    if (report == shownCargo_) return;
    shownCargo_ = std::move(report);
    SetLabel(_GUIPanel_MissionResult->lbCargo, shownCargo_);
}

// "TRAILER 1: 3 OF 4 CRATES", a line per trailer in scene order.
std::string MissionGUI::CargoReport() const {
    std::string report;
    int n = 0;
    for (const eng::ObjectRef& o : trailers) {
        const Dorse* t = o ? o->GetComponent<Dorse>() : nullptr;
        if (!t) continue;
        if (!report.empty()) report += "\n";
        report += "TRAILER " + std::to_string(++n) + ": " + std::to_string(t->KeptCargo()) + " OF " +
                  std::to_string(t->cargo.size()) + " CRATES";
    }
    return report;
}

void MissionGUI::On_MissionError() {
    ++errorCount;
    if (missionErrorPanel) missionErrorPanel->OpenPanel();
}

void MissionGUI::On_MissionEndPanel(MissionKit* kit) {
    ++successCount;
    if (missionEndPanel) missionEndPanel->OpenPanel(kit);
    totalbonus += kit ? kit->successCoin : 0;
}

void MissionGUI::ClickPause() {
    Show(pausePanel, true);
    Show(controlPanel, false);
    Show(buttonsPanel, false);
}
void MissionGUI::ClickContunie() {
    Show(pausePanel, false);
    Show(controlPanel, true);
    Show(buttonsPanel, true);
}
void MissionGUI::ClickRestart() {
    eng::log::Info("Yes");
    SceneLoader::RestartLevel();
}
void MissionGUI::ClickMain() {
    SceneLoader::GoMain();
}
