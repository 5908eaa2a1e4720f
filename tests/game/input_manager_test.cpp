#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/prefs/pref_store.h"
#include "game/level/flow/input_manager.h"
#include "game/services/rewarded_video_script.h"
#include "game/state/game_state.h"
#include "game/state/keys.h"

namespace {

class InputManagerTest : public ::testing::Test {
  protected:
    InputManagerTest() : store_(eng::PrefStore::OpenInMemory()) { GameState::Bind(store_.get()); }
    ~InputManagerTest() override {
        world_.Shutdown();
        InputManager_::im.reset();
        GameState::Bind(nullptr);
    }
    // A HUD over `levels` level objects, woken.
    std::shared_ptr<InputManager_> Hud(int levels) {
        auto root = world_.CreateDetached("HUD");
        root->SetTag("Input");
        auto hud = std::make_shared<InputManager_>();
        for (int i = 0; i < levels; ++i) {
            auto level = world_.CreateDetached("Level" + std::to_string(i));
            level->SetParent(root.get(), false);
            hud->All_Levels.push_back(level);
        }
        for (auto* slot :
             {&hud->towtxt, &hud->toofartxt, &hud->tooclosetxt, &hud->Towfinishtxt, &hud->TakeReversetxt,
              &hud->reachtimetxt, &hud->TowButton, &hud->Loading__, &hud->_Levelcmpt}) {
            *slot = world_.CreateDetached("Hint");
            (*slot)->SetParent(root.get(), false);
        }
        root->AddComponent(hud);
        world_.Spawn(root);
        return hud;
    }

    std::unique_ptr<eng::PrefStore> store_;
    eng::World world_;
};

TEST_F(InputManagerTest, ThrottleRampsPerFrameAndPedalsFollow) {
    auto hud = Hud(1);
    hud->accel_down();
    std::vector<float> values;
    for (int frame = 1; frame <= 12; ++frame) {
        hud->Ramp();
        values.push_back(hud->Acceleration);
        if (frame == 4) {
            EXPECT_FLOAT_EQ(hud->animaccelval, 1.0f);
        }
    }
    EXPECT_NEAR(values[0], 0.1f, 1e-6f);
    EXPECT_NEAR(values[9], 1.0f, 1e-6f);  // full on frame 10 ...
    EXPECT_EQ(values[11], values[9]);     // ... and no further
    EXPECT_GE(values[9], 1.0f);           // single-precision sums end a hair above 1

    hud->brake_down();  // straight from full throttle to the brake
    int frames = 0;
    while (hud->Acceleration > -1.0f + 1e-4f && frames < 100) {
        hud->Ramp();
        ++frames;
    }
    EXPECT_EQ(frames, 20);
    EXPECT_FLOAT_EQ(hud->animaccelval, 1.0f);  // the accelerator stays drawn down meanwhile
    EXPECT_FLOAT_EQ(hud->animBrakeval, 1.0f);

    hud->accel_down();
    hud->_Brake = true;  // both pedals: everything holds
    const float a = hud->Acceleration, pa = hud->animaccelval, pb = hud->animBrakeval;
    hud->Ramp();
    EXPECT_EQ(hud->Acceleration, a);
    EXPECT_EQ(hud->animaccelval, pa);
    EXPECT_EQ(hud->animBrakeval, pb);

    hud->Brake_Accel_Release();
    hud->Ramp();
    EXPECT_FLOAT_EQ(hud->animaccelval, 0.5f);  // twice as fast back up
    EXPECT_FLOAT_EQ(hud->animBrakeval, 0.75f);
}

TEST_F(InputManagerTest, SteeringRampsAndReturnsWithoutOvershoot) {
    auto hud = Hud(1);
    hud->Right_down();
    for (int i = 0; i < 5; ++i)
        hud->Ramp();
    EXPECT_NEAR(hud->Turns, 0.5f, 1e-6f);
    hud->Left_Right_Release();
    std::vector<float> back;
    for (int i = 0; i < 3; ++i) {
        hud->Ramp();
        back.push_back(hud->Turns);
    }
    EXPECT_NEAR(back[0], 0.3f, 1e-6f);
    EXPECT_NEAR(back[1], 0.1f, 1e-6f);
    EXPECT_EQ(back[2], 0.0f);

    hud->Left_down();
    for (int i = 0; i < 30; ++i)
        hud->Ramp();
    EXPECT_NEAR(hud->Turns, -1.0f, 1e-5f);
    EXPECT_NEAR(hud->driveranim, -1.05f, 1e-5f);  // the driver's hands stop a little past full lock

    hud->_Right = true;  // both: steering holds
    const float t = hud->Turns;
    hud->Ramp();
    EXPECT_EQ(hud->Turns, t);
}

TEST_F(InputManagerTest, WakeShowsOnlyTheChosenLevel) {
    for (int cur : {2, 5, -1}) {
        store_->SetInt(keys::CurLev, cur);
        store_->SetInt(keys::FromGame, 1);
        auto hud = Hud(4);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(hud->All_Levels[static_cast<size_t>(i)]->activeSelf(), i == cur) << cur;
        EXPECT_FALSE(hud->TowButton->activeSelf());
        EXPECT_EQ(store_->GetInt(keys::FromGame), 0);
        EXPECT_EQ(InputManager_::im, hud);
        world_.Destroy(hud->gameObject());
        world_.Frame(1.0 / 60.0);
    }
}

TEST_F(InputManagerTest, RewardsPayByThePendingType) {
    auto hud = Hud(1);
    hud->WatchCoinsRewardVideo();
    EXPECT_EQ(RewardedVideoScript::fromvideo, "coins");
    hud->WatchedRewardedVideo();
    hud->WatchedRewardedVideo();  // the type is not cleared: a second payout pays again
    EXPECT_EQ(store_->GetInt(keys::TotalCoinsGame), 2000);

    RewardedVideoScript::fromvideo = "winch";
    eng::log::Capture cap;
    hud->WatchedRewardedVideo();
    EXPECT_TRUE(cap.Contains("Unsupported rewarded video reward type in this scene : winch"));
    EXPECT_EQ(store_->GetInt(keys::TotalCoinsGame), 2000);
    RewardedVideoScript::fromvideo.clear();
}

TEST_F(InputManagerTest, TowHintsAreExclusiveAndOnlyTheTowHintShowsTheButton) {
    auto hud = Hud(1);
    hud->toofartxtdisplay();
    EXPECT_TRUE(hud->toofartxt->activeSelf());
    EXPECT_FALSE(hud->TowButton->activeSelf());
    hud->towtxtdisplay();
    for (const auto* h :
         {&hud->toofartxt, &hud->tooclosetxt, &hud->Towfinishtxt, &hud->TakeReversetxt, &hud->reachtimetxt})
        EXPECT_FALSE((*h)->activeSelf());
    EXPECT_TRUE(hud->towtxt->activeSelf());
    EXPECT_TRUE(hud->TowButton->activeSelf());
}

TEST_F(InputManagerTest, NextGoesOnOrBackToTheMenuAfterTheLastLevel) {
    auto hud = Hud(3);
    store_->SetInt(keys::CurLev, 1);
    hud->Next_();
    EXPECT_EQ(store_->GetInt(keys::CurLev), 2);
    EXPECT_EQ(store_->GetInt(keys::FromGame), 1);
    EXPECT_TRUE(hud->Loading__->activeSelf());
    EXPECT_FALSE(world_.loadPending());

    hud->Loading__->SetActive(false);
    hud->Next_();  // on the last level: no empty level, the menu instead
    EXPECT_EQ(store_->GetInt(keys::CurLev), 2);
    EXPECT_FALSE(hud->Loading__->activeSelf());
    EXPECT_TRUE(world_.loadPending());
}

}  // namespace
