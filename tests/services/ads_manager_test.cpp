#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/sdk/platform.h"
#include "game/services/pelmar_ads_manager.h"

namespace {

// One ad manager on a world with the ad stand-in, stepped by hand.
class AdsManagerTest : public ::testing::Test {
  protected:
    AdsManagerTest() {
        platform_.ads.config().loadDelay = 0.5;
        platform_.ads.config().length = 1.0;
        world_.SetService<eng::sdk::Platform>(&platform_);
        auto root = world_.CreateDetached("Services");
        manager_ = std::make_shared<PelmarAdsManager>();
        root->AddComponent(manager_);
        world_.Spawn(root);
    }
    ~AdsManagerTest() override {
        world_.Shutdown();
        PelmarAdsManager::instance.reset();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            world_.Frame(1.0 / 60.0,
                         {[this] { platform_.ads.Advance(world_.time().unscaledDeltaTime()); }, {}});
    }
    std::vector<std::string> Lines(const std::string& prefix) const {
        std::vector<std::string> out;
        for (const auto& e : log_.entries())
            if (e.text.rfind(prefix, 0) == 0) out.push_back(e.text);
        return out;
    }

    eng::log::Capture log_;
    eng::sdk::Platform platform_;
    eng::World world_;
    std::shared_ptr<PelmarAdsManager> manager_;
};

TEST_F(AdsManagerTest, TwoRequestsBeforeOneIsReadyShowItOnce) {
    Frames(1);  // started; the first interstitial is loading
    ASSERT_FALSE(platform_.ads.IsInterstitialReady());
    manager_->showInterstitialAd();
    manager_->showInterstitialAd();
    EXPECT_TRUE(manager_->_isInterstitialRequested);
    Frames(40);
    const std::vector<std::string> expected = {
        "Inter AD ca2", "Inter AD ca4", "Inter AD ca6", "Inter AD ca7", "Inter AD ca2", "Inter AD ca4",
        "Inter AD ca6", "Inter AD ca7", "Inter AD ca2", "Inter AD ca4", "Inter AD ca5", "Inter AD ca7"};
    EXPECT_EQ(Lines("Inter AD"), expected);
    EXPECT_EQ(log_.Count("InterstitialAdShowSucceededEvent()"), 1u);
    EXPECT_FALSE(manager_->_isInterstitialRequested);
    // Closed after its length; the next one loads and waits unasked.
    Frames(90);
    EXPECT_EQ(log_.Count("InterstitialAdClosedEvent()"), 1u);
    EXPECT_TRUE(platform_.ads.IsInterstitialReady());
    EXPECT_EQ(log_.Count("InterstitialAdShowSucceededEvent()"), 1u);
}

TEST_F(AdsManagerTest, NoFillLogsAndTheNextCloseOrRequestLoadsAgain) {
    platform_.ads.Force(eng::sdk::AdKind::Interstitial, false);
    Frames(40);
    EXPECT_TRUE(log_.Contains("PelmarAdsManager --> Callback: InterstitialAdLoadFailedEvent()"));
    platform_.ads.Force(eng::sdk::AdKind::Interstitial, std::nullopt);
    manager_->showInterstitialAd();  // none ready: asks for one and shows it when it comes
    Frames(40);
    EXPECT_EQ(log_.Count("InterstitialAdShowSucceededEvent()"), 1u);
}

TEST_F(AdsManagerTest, ARewardedVideoClosedBeforeItsEndPaysNothing) {
    platform_.ads.config().closesItself = false;
    Frames(40);
    ASSERT_TRUE(manager_->_isRewardedAvailable);
    manager_->showRewardedVideoAd();
    EXPECT_FALSE(manager_->_isRewardedAvailable);
    platform_.ads.Close();  // before its length: no reward
    EXPECT_FALSE(log_.Contains("RewardedVideoAdRewardedEvent()"));
    EXPECT_TRUE(log_.Contains("RewardedVideoAdClosedEvent()"));
    Frames(40);
    manager_->showRewardedVideoAd();
    Frames(70);
    platform_.ads.Close();  // played to the end
    EXPECT_TRUE(log_.Contains("RewardedVideoAdRewardedEvent() placement: DefaultRewardedVideo"));
}

TEST_F(AdsManagerTest, ALateFillIsNotForcedOnAPlayerWhoDrivesOn) {
    platform_.ads.config().loadDelay = 10.0;
    Frames(1);
    manager_->showInterstitialAd();
    Frames(11 * 60);  // the start-up load answers 10 s in
    EXPECT_TRUE(log_.Contains("InterstitialAdReadyEvent()"));
    EXPECT_FALSE(log_.Contains("InterstitialAdShowSucceededEvent()"));
    EXPECT_FALSE(manager_->_isInterstitialRequested);
    EXPECT_TRUE(platform_.ads.IsInterstitialReady());  // kept for the next request
}

TEST_F(AdsManagerTest, ARequestTooSoonAfterACloseAsksForNothing) {
    manager_->interstitialMinInterval = 90.0f;
    Frames(40);
    manager_->showInterstitialAd();  // the first of the run: nothing closed yet to count from
    Frames(90);
    ASSERT_EQ(log_.Count("InterstitialAdClosedEvent()"), 1u);
    Frames(40);
    ASSERT_TRUE(platform_.ads.IsInterstitialReady());
    manager_->showInterstitialAd();
    EXPECT_EQ(Lines("Inter AD held back").size(), 1u);
    EXPECT_EQ(log_.Count("Inter AD ca2"), 1u);
    EXPECT_FALSE(manager_->_isInterstitialRequested);
    Frames(60);
    EXPECT_EQ(log_.Count("InterstitialAdShowSucceededEvent()"), 1u);
    EXPECT_TRUE(platform_.ads.IsInterstitialReady());  // still there for a request the cap lets by
    Frames(90 * 60);
    manager_->showInterstitialAd();
    EXPECT_EQ(log_.Count("InterstitialAdShowSucceededEvent()"), 2u);
    EXPECT_EQ(Lines("Inter AD held back").size(), 1u);
}

TEST_F(AdsManagerTest, ACopyInAReloadedSceneRemovesItself) {
    Frames(1);
    auto again = world_.CreateDetached("Services");
    auto copy = std::make_shared<PelmarAdsManager>();
    again->AddComponent(copy);
    world_.Spawn(again);
    Frames(1);
    EXPECT_EQ(PelmarAdsManager::instance, manager_);
    EXPECT_FALSE(copy->alive());
    EXPECT_EQ(log_.Count("Pelmar Technnologu --> Start() init with key"), 1u);
}

}  // namespace
