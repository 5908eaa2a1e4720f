#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/data/registry.h"
#include "engine/data/scene_catalog.h"
#include "engine/physics/shape_colliders.h"
#include "engine/prefs/pref_store.h"
#include "engine/ui/widgets.h"
#include "game/level/flow/gui_level_manager.h"
#include "game/level/flow/level_result_types.h"
#include "game/level/flow/level_timers.h"
#include "game/level/flow/result_widgets.h"
#include "game/level/flow/start_finish_lines.h"
#include "game/state/coins.h"
#include "game/state/game_state.h"
#include "game/state/keys.h"
#include "game/state/scene_loader.h"

namespace {

constexpr int kTruckLayer = 8;

class LevelResultTest : public ::testing::Test {
  protected:
    LevelResultTest() : store_(eng::PrefStore::OpenInMemory()) {
        GameState::Bind(store_.get());
        eng::RegisterUiTypes(registry_);
        RegisterLevelResultTypes(registry_);
        world_.SetReflection(&registry_);
        world_.SetSceneSource(&catalog_);
        catalog_.AddGenerated("T1_07", [](const std::string&) { return std::string(R"({"objects": []})"); });
        world_.LoadSceneNow("T1_07");
        body_ = world_.CreateObject("COLL");
        body_->layer = kTruckLayer;
        collider_ = std::make_shared<eng::BoxCollider>();
        body_->AddComponent(collider_);
    }
    ~LevelResultTest() override {
        world_.Shutdown();
        GameState::Bind(nullptr);
        SceneLoader::_levelNo = 0;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            world_.Frame(1.0 / 60.0);
    }
    std::shared_ptr<FinishDedect> Finish() {
        auto o = world_.CreateObject("Finish");
        auto f = std::make_shared<FinishDedect>();
        f->mask = 1 << kTruckLayer;
        o->AddComponent(f);
        return f;
    }
    // A result screen with its panels and labels, started.
    std::shared_ptr<GUILevelManager> Result() {
        auto o = world_.CreateObject("Result");
        auto m = std::make_shared<GUILevelManager>();
        for (auto* slot : {&m->panelSuccess, &m->panelControls, &m->panelButtons, &m->panelPause,
                           &m->FullyCompleted, &m->damagelb, &m->coinstotal}) {
            *slot = world_.CreateObject("Panel", o.get());
            (*slot)->AddComponent<eng::Label>();
        }
        m->panelSuccess->SetActive(false);
        m->panelPause->SetActive(false);
        m->FullyCompleted->SetActive(false);
        m->damageLB = world_.CreateObject("DamageLB", o.get())->AddComponent<eng::Label>();
        m->totalPoint = world_.CreateObject("TotalPoint", o.get())->AddComponent<eng::Label>();
        o->AddComponent(m);
        Frames(1);
        return m;
    }
    static std::string Text(const eng::ObjectRef& o) { return o->GetComponent<eng::Label>()->text; }

    std::unique_ptr<eng::PrefStore> store_;
    eng::Registry registry_;
    eng::SceneCatalog catalog_{registry_};
    eng::World world_;
    eng::ObjectRef body_;
    std::shared_ptr<eng::BoxCollider> collider_;
};

TEST(LayerMask, HighestSetBitOrNone) {
    const std::vector<std::pair<int, int>> cases = {{0, -1},  {-1, -1},     {1, 0},       {2, 1},
                                                    {256, 8}, {256 | 1, 8}, {1 << 30, 30}};
    for (auto [mask, layer] : cases)
        EXPECT_EQ(layermask_to_layer(mask), layer) << mask;
}

TEST_F(LevelResultTest, FinishUnlocksOnlyFromTheHighestLevelAndBelow32) {
    struct Case {
        int cur, high, expected;
    };
    for (const Case& c : std::vector<Case>{{4, 4, 5}, {2, 5, 5}, {31, 31, 32}, {32, 32, 32}, {0, 0, 1}}) {
        store_->SetInt(keys::CurLev, c.cur);
        store_->SetInt(keys::HighLev, c.high);
        auto finish = Finish();
        finish->OnTriggerEnter(*collider_);
        EXPECT_EQ(store_->GetInt(keys::HighLev), c.expected) << c.cur << "/" << c.high;
        EXPECT_EQ(finish->mylevel, "Level " + std::to_string(c.cur));
    }
    EXPECT_EQ(store_->GetInt(keys::Review), 5);
}

TEST_F(LevelResultTest, FinishFiresOncePerEnablingAndOnlyForTheTrucksLayer) {
    int raised = 0;
    eng::ScopedConnection heard = FinishDedect::OnFinishLine.Connect([&] { ++raised; });
    auto finish = Finish();
    body_->layer = kTruckLayer + 1;
    finish->OnTriggerEnter(*collider_);
    EXPECT_EQ(raised, 0);
    body_->layer = kTruckLayer;
    eng::log::Capture cap;
    finish->OnTriggerEnter(*collider_);
    finish->OnTriggerEnter(*collider_);
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(cap.Count("OnFinish"), 1u);
    finish->gameObject().SetActive(false);
    finish->gameObject().SetActive(true);  // showing the level again re-arms it
    finish->OnTriggerEnter(*collider_);
    EXPECT_EQ(raised, 2);
}

TEST_F(LevelResultTest, RewardIs2500LessTenPerDamagePointWithNoFloor) {
    struct Case {
        std::vector<float> hits;
        int damage;
        std::string damageText, coinsText;
    };
    const std::vector<Case> cases = {{{}, 0, "0", "2500"},
                                     {{12.5f}, 12, "-120", "2380"},
                                     {{13.5f}, 14, "-140", "2360"},
                                     {{300.0f}, 300, "-3000", "-500"}};
    for (const Case& c : cases) {
        store_->SetInt(keys::TotalCoinsGame, 1000);
        auto result = Result();
        for (float h : c.hits)
            result->CarDamage__OnDamage(h);
        auto finish = Finish();
        finish->OnTriggerEnter(*collider_);
        EXPECT_EQ(result->level_damage, c.damage);
        EXPECT_EQ(store_->GetInt(keys::TotalCoinsGame), 1000 + 2500 - 10 * c.damage);
        EXPECT_EQ(Text(result->damagelb), c.damageText);
        EXPECT_EQ(Text(result->coinstotal), c.coinsText);
        EXPECT_EQ(result->damageLB->text, std::to_string(c.damage * 10));
        EXPECT_TRUE(result->panelSuccess->activeSelf());
        EXPECT_FALSE(result->panelControls->activeSelf());
        result->gameObject().SetActive(false);  // leaves the events
        world_.Destroy(result->gameObject());
        Frames(1);
    }
}

TEST_F(LevelResultTest, BestRewardIsKeptAndTheLastLevelPaysNothing) {
    store_->SetInt(keys::CurLev, 3);
    store_->SetInt(keys::Store(3), 2500);
    auto result = Result();
    result->CarDamage__OnDamage(50.0f);
    Finish()->OnTriggerEnter(*collider_);
    EXPECT_EQ(store_->GetInt(keys::Store(3)), 2500);

    result->level_damage = 0;
    SceneLoader::_levelNo = 100;
    const int coins = store_->GetInt(keys::TotalCoinsGame);
    Finish()->OnTriggerEnter(*collider_);
    EXPECT_EQ(store_->GetInt(keys::TotalCoinsGame), coins);
    EXPECT_TRUE(result->FullyCompleted->activeSelf());
    EXPECT_FALSE(result->panelSuccess->activeSelf());

    result->endCoin = 2380;
    result->videoAd = world_.CreateObject("Video");
    result->videoAdClick();
    EXPECT_EQ(result->totalPoint->text, "4760");
    EXPECT_FALSE(result->videoAd->activeSelf());
}

TEST_F(LevelResultTest, CountdownBorrowsAMinuteTicksSixtyAStepAndEndsAtZero) {
    auto o = world_.CreateObject("Timer");
    auto timer = std::make_shared<Timer_Script>();
    timer->Minutes = 2;
    o->AddComponent(timer);
    Frames(1);  // start, then the first step
    EXPECT_EQ(timer->Text(), "1:60:1");
    Frames(59);
    EXPECT_EQ(timer->Text(), "1:59:0");

    timer->Minutes = 0;
    timer->Sec_ = 1;
    timer->Milli_ = 59;
    Frames(1);
    EXPECT_EQ(timer->Text(), "0:0:0");
    EXPECT_TRUE(timer->TimerOn);
    EXPECT_FALSE(timer->enabled());
    Frames(10);
    EXPECT_EQ(timer->Text(), "0:0:0");

    timer->Continue_withGoldCoins();
    EXPECT_TRUE(timer->enabled());
    Frames(1);
    EXPECT_EQ(timer->Text(), "0:10:1");
}

TEST_F(LevelResultTest, ALevelsClocksStandStillWhilePaused) {
    auto result = Result();
    auto o = world_.CreateObject("Clocks");
    auto countdown = std::make_shared<Timer_Script>();
    countdown->Sec_ = 1;
    countdown->Milli_ = 58;
    o->AddComponent(countdown);
    auto watch = std::make_shared<Timer_Script1>();
    watch->Sec_ = 7;
    o->AddComponent(watch);
    Frames(1);
    EXPECT_EQ(countdown->Text(), "0:1:59");
    result->Click_Pause();
    EXPECT_TRUE(result->paused);
    Frames(600);  // ten seconds behind the pause panel
    EXPECT_EQ(countdown->Text(), "0:1:59");
    EXPECT_EQ(watch->Text(), "0:7:1");
    EXPECT_FALSE(countdown->TimerOn);
    result->Click_Contunie();
    Frames(1);
    EXPECT_EQ(countdown->Text(), "0:0:0");
    EXPECT_TRUE(countdown->TimerOn);
    EXPECT_EQ(watch->Text(), "0:7:2");
}

TEST_F(LevelResultTest, AfterTheTimeRanOutTheFinishPaysNothingAndNothingBringsTheControlsBack) {
    store_->SetInt(keys::CurLev, 3);
    store_->SetInt(keys::HighLev, 3);
    store_->SetInt(keys::TotalCoinsGame, 100);
    auto result = Result();
    result->TimeUp();
    EXPECT_FALSE(result->panelControls->activeSelf());
    result->Click_Pause();
    EXPECT_FALSE(result->panelPause->activeSelf()) << "nothing left to pause";
    result->Click_Contunie();
    EXPECT_FALSE(result->panelControls->activeSelf());
    eng::log::Capture cap;
    Finish()->OnTriggerEnter(*collider_);
    EXPECT_EQ(store_->GetInt(keys::TotalCoinsGame), 100);
    EXPECT_EQ(store_->GetInt(keys::HighLev), 3);
    EXPECT_EQ(store_->GetInt(keys::Review), 0);
    EXPECT_FALSE(result->panelSuccess->activeSelf());
    EXPECT_EQ(cap.Count("OnFinish"), 1u) << "only the line saying why nothing was paid";

    // The back key leaves, as the failed panel's home button does.
    result->Back();
    EXPECT_TRUE(SceneLoader::gomain);
    SceneLoader::gomain = false;
}

TEST_F(LevelResultTest, ACountdownGivenMoreTimeReopensTheLevel) {
    auto result = Result();
    auto o = world_.CreateObject("Clock");
    auto countdown = std::make_shared<Timer_Script>();
    countdown->Sec_ = 1;
    countdown->Milli_ = 59;
    o->AddComponent(countdown);
    Frames(1);
    ASSERT_TRUE(countdown->TimerOn);
    result->TimeUp();
    auto finish = Finish();
    finish->OnTriggerEnter(*collider_);
    EXPECT_FALSE(result->panelSuccess->activeSelf());

    countdown->Continue_withGoldCoins();
    EXPECT_FALSE(result->timeUp);
    EXPECT_TRUE(result->panelControls->activeSelf());
    finish->OnTriggerEnter(*collider_);
    EXPECT_TRUE(result->panelSuccess->activeSelf()) << "the line stayed armed";
    EXPECT_EQ(store_->GetInt(keys::TotalCoinsGame), 2500);
}

TEST_F(LevelResultTest, AFinishedLevelKeepsItsControlsAwayAndTheBackKeyGoesHome) {
    auto result = Result();
    result->Back();
    EXPECT_TRUE(result->panelPause->activeSelf()) << "while driving, the back key pauses";
    result->Back();
    EXPECT_FALSE(result->panelPause->activeSelf()) << "and on the pause panel it continues";
    EXPECT_TRUE(result->panelControls->activeSelf());

    Finish()->OnTriggerEnter(*collider_);
    EXPECT_TRUE(result->finished);
    result->Click_Contunie();
    EXPECT_FALSE(result->panelControls->activeSelf());
    EXPECT_FALSE(SceneLoader::gomain);
    result->Back();
    EXPECT_FALSE(result->panelPause->activeSelf());
    EXPECT_FALSE(result->panelSuccess->activeSelf());
    EXPECT_TRUE(SceneLoader::gomain) << "what the panel's home button does";
    SceneLoader::gomain = false;
    result->Back();
    EXPECT_FALSE(SceneLoader::gomain) << "one press, one load";
}

TEST(Coins, TheTotalHoldsAtTheEndsOfTheIntRange) {
    constexpr int kMax = std::numeric_limits<int>::max(), kMin = std::numeric_limits<int>::min();
    struct Case {
        int total, delta, expected;
    };
    for (const Case& c : std::vector<Case>{{5, 3, 8},
                                           {100, -500, -400},
                                           {kMax - 100, 1000, kMax},
                                           {kMax, 2500, kMax},
                                           {kMin + 100, -500, kMin},
                                           {kMax, kMin, -1}})
        EXPECT_EQ(coins::SaturatingAdd(c.total, c.delta), c.expected) << c.total << " + " << c.delta;
}

TEST_F(LevelResultTest, StopwatchCarriesSecondsIntoMinutes) {
    auto o = world_.CreateObject("Watch");
    auto watch = std::make_shared<Timer_Script1>();
    watch->Sec_ = 59;
    watch->Milli_ = 58;
    o->AddComponent(watch);
    Frames(1);
    EXPECT_EQ(watch->Text(), "0:59:59");
    Frames(1);
    EXPECT_EQ(watch->Text(), "1:0:0");
}

TEST_F(LevelResultTest, CaptionDropsTheFilterFromTheSceneName) {
    auto o = world_.CreateObject("Caption");
    auto label = o->AddComponent<eng::Label>();
    auto caption = std::make_shared<GUILevelNoView>();
    caption->filter = "T1_";
    o->AddComponent(caption);
    Frames(1);
    EXPECT_EQ(label->text, "LEVEL 07");
}

}  // namespace
