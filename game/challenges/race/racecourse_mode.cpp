#include "game/challenges/race/racecourse_mode.h"

#include <cmath>

#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/data/registry.h"
#include "game/challenges/ground/car_damage.h"
#include "game/level/assembly/level_builder.h"
#include "game/level/flow/gui_level_manager.h"
#include "game/level/flow/start_finish_lines.h"
#include "game/state/scene_loader.h"

namespace {

constexpr int kSlowestBonus = 500;  // a run slower than every limit still earns this

void Say(const eng::Ref<eng::Label>& label, std::string text) {
    if (label) label->text = std::move(text);
}
void Show(const eng::ObjectRef& object, bool on) {
    if (object) object->SetActive(on);
}

}  // namespace

int RaceBonus(int seconds, int limit1, int bonus1, int limit2, int bonus2, int limit3, int bonus3,
              int slowest) {
    if (seconds <= limit1) return bonus1;
    if (seconds <= limit2) return bonus2;
    if (seconds <= limit3) return bonus3;
    return slowest;
}

void RacecourseMode::Start() {
    carDamage = 0;
    // A level built from data brings its own limits; one without a course
    // has no race, and its HUD stays hidden. So does a scene of levels that
    // shows none of them.
    const auto* level = world().FindObjectOfType<LevelBuilder>();
    if (!level && world().FindObjectOfType<LevelBuilder>(true)) {
        gameObject().SetActive(false);
        return;
    }
    if (level && level->built()) {
        const auto& race = level->data().race;
        if (!race.on) {
            gameObject().SetActive(false);
            return;
        }
        limit_01 = race.limits[0];
        limit_02 = race.limits[1];
        limit_03 = race.limits[2];
        bonus_01 = race.bonuses[0];
        bonus_02 = race.bonuses[1];
        bonus_03 = race.bonuses[2];
        scoreType = race.scoreType;
    }
    ShowLimits();
}

void RacecourseMode::ShowLimits() {
    Say(limitLb01, std::to_string(limit_01) + "sc : " + std::to_string(bonus_01));
    Say(limitLb02, std::to_string(limit_02) + "sc : " + std::to_string(bonus_02));
    Say(limitLb03, std::to_string(limit_03) + "sc : " + std::to_string(bonus_03));
}

void RacecourseMode::OnEnable() {
    ListenWhileEnabled(StartDedect::OnStartLine.Connect(this, &RacecourseMode::StartDedect__OnStartLine));
    ListenWhileEnabled(FinishDedect::OnFinishLine.Connect(this, &RacecourseMode::FinishDedect__OnFinishLine));
    ListenWhileEnabled(GUILevelManager::OnPause.Connect(this, &RacecourseMode::GUILevelManager__OnPause));
    ListenWhileEnabled(
        GUILevelManager::OnContunie.Connect(this, &RacecourseMode::GUILevelManager__OnContunie));
    ListenWhileEnabled(CarDamage::OnDamage.Connect(this, &RacecourseMode::CarDamage__OnDamage));
    ListenWhileEnabled(
        GUILevelManager::OnWinnings.Connect(this, &RacecourseMode::GUILevelManager__OnWinnings));
    ListenWhileEnabled(GUILevelManager::OnPaid.Connect(this, &RacecourseMode::GUILevelManager__OnPaid));
}

void RacecourseMode::OnDisable() {
    StopTimer();
}

void RacecourseMode::StartTimer() {
    if (finished_) return;
    // A new full second begins: the part of a second before a pause is lost.
    secondSteps_ = 0;
    running_ = true;
}

void RacecourseMode::FixedUpdate() {
    if (!running_) return;
    ++raceSteps_;
    if (++secondSteps_ < eng::SecondsToTicks(1.0)) return;
    secondSteps_ = 0;
    ++bonusCount;
    timeEnter = true;
}

void RacecourseMode::Update() {
    if (!timeEnter) return;
    timeEnter = false;
    Say(timeLB, std::to_string(bonusCount));
}

int RacecourseMode::getBonus() {
    return RaceBonus(bonusCount, limit_01, bonus_01, limit_02, bonus_02, limit_03, bonus_03, kSlowestBonus);
}

void RacecourseMode::StartDedect__OnStartLine() {
    StartTimer();
}

void RacecourseMode::FinishDedect__OnFinishLine() {
    StopTimer();
    finished_ = true;
    Say(successTimeLB, std::to_string(bonusCount) + "sc");
    if (timeLB) timeLB->gameObject().SetActive(false);
    // The limits go with the running time: the card rates the run itself.
    for (const auto* limit : {&limitLb01, &limitLb02, &limitLb03})
        if (*limit) (*limit)->gameObject().SetActive(false);
    Show(successPanel, true);
    Show(buttonsPanel, false);
    Show(controlPanel, false);
    const int d = carDamage * 10;
    Say(damageLB, "-" + std::to_string(d));
    Say(bonusLB, "+" + std::to_string(getBonus()));
}

void RacecourseMode::GUILevelManager__OnWinnings(LevelWinnings& won) {
    StopTimer();
    finished_ = true;
    won.bonus += getBonus();
}

// The damage is in the level's reward already: TOTAL is that reward and the
// time bonus, as paid.
void RacecourseMode::GUILevelManager__OnPaid(int paid) {
    Say(totalLB, std::to_string(paid));
}

void RacecourseMode::CarDamage__OnDamage(float amount) {
    carDamage += static_cast<int>(std::nearbyint(amount));  // halves to even, as the default rounding
}

void RacecourseMode::ClickPause() {
    OnPause.Raise();
    StopTimer();
    Show(controlPanel, false);
    Show(pausePanel, true);
    Show(buttonsPanel, false);
}

void RacecourseMode::ClickContunie() {
    OnContunie.Raise();
    if (!finished_) StartTimer();
    Show(controlPanel, true);
    Show(pausePanel, false);
    Show(buttonsPanel, true);
}

void RacecourseMode::GUILevelManager__OnContunie() {
    // Only a run that had started runs on; the start line starts the rest.
    if (raceSteps_ > 0 || bonusCount > 0) StartTimer();
}

void RacecourseMode::ClickRestart() {
    SceneLoader::RestartLevel();
}

void RacecourseMode::ClickMain() {
    SceneLoader::GoMain();
}

void RacecourseMode::AuthenticateLogin(bool _success, std::string /*_error*/) {
    Say(sendScoreLB, _success ? "SEND SCORE" : "ERROR");
}

void RacecourseMode::Register(eng::Registry& registry) {
    registry.Register<RacecourseMode>("RacecourseMode")
        .Field("limit_01", &RacecourseMode::limit_01)
        .Field("limit_02", &RacecourseMode::limit_02)
        .Field("limit_03", &RacecourseMode::limit_03)
        .Field("bonus_01", &RacecourseMode::bonus_01)
        .Field("bonus_02", &RacecourseMode::bonus_02)
        .Field("bonus_03", &RacecourseMode::bonus_03)
        .Field("limitLb01", &RacecourseMode::limitLb01)
        .Field("limitLb02", &RacecourseMode::limitLb02)
        .Field("limitLb03", &RacecourseMode::limitLb03)
        .Field("timeLB", &RacecourseMode::timeLB)
        .Field("successTimeLB", &RacecourseMode::successTimeLB)
        .Field("damageLB", &RacecourseMode::damageLB)
        .Field("bonusLB", &RacecourseMode::bonusLB)
        .Field("totalLB", &RacecourseMode::totalLB)
        .Field("successPanel", &RacecourseMode::successPanel)
        .Field("pausePanel", &RacecourseMode::pausePanel)
        .Field("controlPanel", &RacecourseMode::controlPanel)
        .Field("buttonsPanel", &RacecourseMode::buttonsPanel)
        .Field("sendScoreLB", &RacecourseMode::sendScoreLB)
        .Field("scoreType", &RacecourseMode::scoreType)
        .Field("bonusCount", &RacecourseMode::bonusCount)
        .Field("timeEnter", &RacecourseMode::timeEnter)
        .Field("carDamage", &RacecourseMode::carDamage)
        .Op("getBonus", &RacecourseMode::getBonus)
        .Op("ClickPause", &RacecourseMode::ClickPause)
        .Op("ClickContunie", &RacecourseMode::ClickContunie)
        .Op("ClickRestart", &RacecourseMode::ClickRestart)
        .Op("ClickMain", &RacecourseMode::ClickMain)
        .Op("SendScore", &RacecourseMode::SendScore)
        .Op("AuthenticateLogin", &RacecourseMode::AuthenticateLogin)
        .Op("CarDamage__OnDamage", &RacecourseMode::CarDamage__OnDamage);
}
