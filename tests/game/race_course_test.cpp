#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/world.h"
#include "engine/data/registry.h"
#include "engine/data/scene_catalog.h"
#include "engine/ui/widgets.h"
#include "game/challenges/race/race_types.h"
#include "game/challenges/race/racecourse_mode.h"
#include "game/level/flow/gui_level_manager.h"

namespace {

// A race HUD with its labels and panels, limits 40 / 55 / 75 s for
// 1500 / 1000 / 700, stepped one fixed step per frame.
class RaceCourseTest : public ::testing::Test {
  protected:
    RaceCourseTest() {
        eng::RegisterUiTypes(registry_);
        RegisterRaceTypes(registry_);
        world_.SetReflection(&registry_);
        world_.SetSceneSource(&catalog_);
        catalog_.AddGenerated("Game", [](const std::string&) { return std::string(R"({"objects": []})"); });
        world_.LoadSceneNow("Game");
        auto o = world_.CreateObject("RaceCourse");
        race_ = std::make_shared<RacecourseMode>();
        race_->limit_01 = 40, race_->limit_02 = 55, race_->limit_03 = 75;
        race_->bonus_01 = 1500, race_->bonus_02 = 1000, race_->bonus_03 = 700;
        for (auto* label : {&race_->limitLb01, &race_->limitLb02, &race_->limitLb03, &race_->timeLB,
                            &race_->successTimeLB, &race_->damageLB, &race_->bonusLB, &race_->totalLB})
            *label = Label();
        for (auto* panel :
             {&race_->successPanel, &race_->pausePanel, &race_->controlPanel, &race_->buttonsPanel})
            *panel = world_.CreateObject("Panel");
        race_->successPanel->SetActive(false);
        race_->pausePanel->SetActive(false);
        o->AddComponent(race_);
        Frames(1);
    }
    ~RaceCourseTest() override { world_.Shutdown(); }
    std::shared_ptr<eng::Label> Label() {
        auto o = world_.CreateObject("Label");
        auto l = std::make_shared<eng::Label>();
        o->AddComponent(l);
        return l;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            world_.Frame(1.0 / 60.0);
    }
    void Seconds(int s) { Frames(60 * s); }
    // What the level's result screen asks of the race at the finish: the
    // bonus it shows beside the reward, then the total paid.
    int Pay(int reward) {
        LevelWinnings won{.reward = reward};
        race_->GUILevelManager__OnWinnings(won);
        race_->GUILevelManager__OnPaid(won.Total());
        return won.Total();
    }

    eng::Registry registry_;
    eng::SceneCatalog catalog_{registry_};
    eng::World world_;
    std::shared_ptr<RacecourseMode> race_;
};

TEST_F(RaceCourseTest, LimitLabelsShowEachLimitAndItsBonus) {
    EXPECT_EQ(race_->limitLb01->text, "40sc : 1500");
    EXPECT_EQ(race_->limitLb02->text, "55sc : 1000");
    EXPECT_EQ(race_->limitLb03->text, "75sc : 700");
}

struct RunCase {
    int seconds;
    int bonus;
};

class RaceFinishTest : public RaceCourseTest, public ::testing::WithParamInterface<RunCase> {};

// At, just past and far past each limit; slower than all three earns 500.
TEST_P(RaceFinishTest, FinishRatesTheRunAgainstTheLimits) {
    const RunCase c = GetParam();
    race_->StartDedect__OnStartLine();
    Seconds(c.seconds);
    EXPECT_EQ(race_->timeLB->text, c.seconds > 0 ? std::to_string(c.seconds) : "");
    race_->FinishDedect__OnFinishLine();
    Seconds(3);  // the clock stopped at the line
    EXPECT_EQ(race_->bonusCount, c.seconds);
    EXPECT_EQ(race_->successTimeLB->text, std::to_string(c.seconds) + "sc");
    EXPECT_EQ(race_->bonusLB->text, "+" + std::to_string(c.bonus));
    EXPECT_EQ(race_->damageLB->text, "-0");
    EXPECT_EQ(Pay(2500), 2500 + c.bonus);
    EXPECT_EQ(race_->totalLB->text, std::to_string(2500 + c.bonus));
    EXPECT_TRUE(race_->successPanel->activeSelf());
    EXPECT_FALSE(race_->controlPanel->activeSelf());
    EXPECT_FALSE(race_->buttonsPanel->activeSelf());
    EXPECT_FALSE(race_->timeLB->gameObject().activeSelf());
}

INSTANTIATE_TEST_SUITE_P(Limits, RaceFinishTest,
                         ::testing::Values(RunCase{1, 1500}, RunCase{40, 1500}, RunCase{41, 1000},
                                           RunCase{55, 1000}, RunCase{56, 700}, RunCase{75, 700},
                                           RunCase{76, 500}, RunCase{400, 500}));

TEST_F(RaceCourseTest, FinishWithoutAStartTimesZeroAndEarnsTheFirstBonus) {
    Seconds(5);
    race_->FinishDedect__OnFinishLine();
    EXPECT_EQ(race_->successTimeLB->text, "0sc");
    EXPECT_EQ(race_->bonusLB->text, "+1500");
}

TEST_F(RaceCourseTest, DamageIsTakenOffTheBonusRoundedHalfToEven) {
    race_->StartDedect__OnStartLine();
    race_->CarDamage__OnDamage(12.5f);  // 12
    race_->CarDamage__OnDamage(1.5f);   // 2
    Seconds(10);
    race_->FinishDedect__OnFinishLine();
    EXPECT_EQ(race_->damageLB->text, "-140");
    // The level's reward has the damage off already; the time bonus joins it.
    EXPECT_EQ(Pay(2500 - 140), 2360 + 1500);
    EXPECT_EQ(race_->totalLB->text, "3860");
}

TEST_F(RaceCourseTest, PauseFreezesTheClockAndLosesThePartSecond) {
    int pauses = 0, continues = 0;
    auto p = RacecourseMode::OnPause.Connect([&] { ++pauses; });
    auto c = RacecourseMode::OnContunie.Connect([&] { ++continues; });
    race_->StartDedect__OnStartLine();
    Seconds(3);
    Frames(50);  // most of a fourth second
    race_->ClickPause();
    EXPECT_EQ(pauses, 1);
    EXPECT_TRUE(race_->pausePanel->activeSelf());
    EXPECT_FALSE(race_->controlPanel->activeSelf());
    EXPECT_FALSE(race_->buttonsPanel->activeSelf());
    Seconds(30);
    EXPECT_EQ(race_->bonusCount, 3);
    race_->ClickContunie();
    EXPECT_EQ(continues, 1);
    EXPECT_FALSE(race_->pausePanel->activeSelf());
    EXPECT_TRUE(race_->controlPanel->activeSelf());
    EXPECT_TRUE(race_->buttonsPanel->activeSelf());
    Frames(59);  // a new full second began at continue
    EXPECT_EQ(race_->bonusCount, 3);
    Frames(1);
    EXPECT_EQ(race_->bonusCount, 4);
}

TEST_F(RaceCourseTest, LevelPauseButtonStopsTheRaceClockToo) {
    race_->StartDedect__OnStartLine();
    Seconds(2);
    race_->GUILevelManager__OnPause();
    Seconds(10);
    EXPECT_EQ(race_->bonusCount, 2);
    race_->GUILevelManager__OnContunie();
    Seconds(1);
    EXPECT_EQ(race_->bonusCount, 3);
}

TEST_F(RaceCourseTest, ContinueAfterTheFinishLeavesTheClockStopped) {
    race_->StartDedect__OnStartLine();
    Seconds(2);
    race_->FinishDedect__OnFinishLine();
    race_->ClickContunie();
    Seconds(5);
    EXPECT_EQ(race_->bonusCount, 2);
}

TEST_F(RaceCourseTest, SignInResultCaptionsTheSendScoreButton) {
    race_->sendScoreLB = Label();
    race_->AuthenticateLogin(true, "");
    EXPECT_EQ(race_->sendScoreLB->text, "SEND SCORE");
    race_->AuthenticateLogin(false, "no network");
    EXPECT_EQ(race_->sendScoreLB->text, "ERROR");
}

}  // namespace
