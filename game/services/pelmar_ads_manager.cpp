#include "game/services/pelmar_ads_manager.h"

#include <string>

#include "engine/app/settings.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/data/registry.h"
#include "engine/sdk/platform.h"
#include "game/common/scene_objects.h"
#include "game/services/reward_dispatch.h"
#include "game/state/game_state.h"
#include "game/state/keys.h"

namespace {
void Log(const std::string& text) {
    eng::log::Info(text);
}
}  // namespace

eng::sdk::AdNetwork* PelmarAdsManager::Network() const {
    auto* platform = world().service<eng::sdk::Platform>();
    return platform ? &platform->ads : nullptr;
}

void PelmarAdsManager::Awake() {
    if (AdsKey.empty())
        if (auto* platform = world().service<eng::sdk::Platform>()) AdsKey = platform->config.adsKey;
    appKey = AdsKey;
    if (const auto* settings = world().service<eng::Settings>()) {
        interstitialMinInterval =
            static_cast<float>(settings->GetNumber("ads.interstitialMinInterval", interstitialMinInterval));
        interstitialAfterLevels = settings->GetInt("ads.interstitialAfterLevels", interstitialAfterLevels);
    }
    if (instance && instance->alive() && instance.get() != this) {
        world().Destroy(gameObject());  // the scene was loaded again: the first manager stays
        return;
    }
    instance = std::static_pointer_cast<PelmarAdsManager>(shared_from_this());
    world().DontDestroyOnLoad(gameObject());
}

void PelmarAdsManager::OnDestroy() {
    game::ReleaseStatic(instance, this);
}

void PelmarAdsManager::Start() {
    if (instance.get() != this) return;
    Log("Pelmar Technnologu --> Start() init with key " + appKey);
    eng::sdk::AdNetwork* ads = Network();
    if (!ads) return;
    // Callbacks hold the manager weakly: the network outlives every scene.
    const std::weak_ptr<PelmarAdsManager> self =
        std::static_pointer_cast<PelmarAdsManager>(shared_from_this());
    const auto with = [self](auto f) {
        return [self, f](auto&&... args) {
            if (auto me = self.lock(); me && me->alive()) f(*me, args...);
        };
    };
    eng::sdk::AdListener l;
    l.initCompleted = with([](PelmarAdsManager& me) { me.OnInitCompleted(); });
    l.bannerLoaded = with([](PelmarAdsManager& me) {
        Log("PelmarAdsManager --> Callback: BannerAdLoadedEvent()");
        me._isBannerAvailable = true;
    });
    l.bannerLoadFailed = [](const std::string& e) {
        Log("GrovaneAdsManager --> Callback: BannerAdLoadFailedEvent() error: " + e);
    };
    l.interstitialReady = with([](PelmarAdsManager& me) { me.OnInterstitialReady(); });
    l.interstitialLoadFailed = [](const std::string&) {
        Log("PelmarAdsManager --> Callback: InterstitialAdLoadFailedEvent()");
    };
    l.interstitialOpened = [] { Log("PelmarAdsManager --> Callback: InterstitialAdOpenedEvent()"); };
    l.interstitialShowSucceeded = [] {
        Log("PelmarAdsManager --> Callback: InterstitialAdShowSucceededEvent()");
    };
    l.interstitialShowFailed = [](const std::string& e) {
        Log("PelmarAdsManager --> Callback: InterstitialAdShowFailedEvent() error: " + e);
    };
    l.interstitialClosed = with([](PelmarAdsManager& me) {
        Log("PelmarAdsManager --> Callback: InterstitialAdClosedEvent()");
        me.lastClosedAt_ = me.world().time().unscaledTime();
        if (auto* n = me.Network()) n->LoadInterstitial();
    });
    l.rewardedAvailabilityChanged = with([](PelmarAdsManager& me, bool available) {
        Log(std::string("PelmarAdsManager --> Callback: RewardedVideoAvailabilityChangedEvent() available:") +
            (available ? "True" : "False"));
        me._isRewardedAvailable = available;
    });
    l.rewardedOpened = [] { Log("PelmarAdsManager --> Callback: RewardedVideoAdOpenedEvent()"); };
    l.rewardedStarted = [] { Log("PelmarAdsManager --> Callback: RewardedVideoAdStartedEvent()"); };
    l.rewardedEnded = [] { Log("PelmarAdsManager --> Callback: RewardedVideoAdEndedEvent()"); };
    l.rewarded = with([](PelmarAdsManager& me, const std::string& placement) { me.OnRewarded(placement); });
    l.rewardedShowFailed = [](const std::string& e) {
        Log("PelmarAdsManager --> Callback: RewardedVideoAdShowFailedEvent() error: " + e);
    };
    l.rewardedClosed = [] { Log("PelmarAdsManager --> Callback: RewardedVideoAdClosedEvent()"); };
    ads->Init(appKey, {eng::sdk::AdKind::Interstitial, eng::sdk::AdKind::Rewarded}, std::move(l));
    ads->InitAdQuality(appKey);
}

void PelmarAdsManager::OnInitCompleted() {
    if (auto* ads = Network()) {
        ads->LoadBanner();
        ads->LoadInterstitial();
    }
}

void PelmarAdsManager::OnApplicationPause(bool paused) {
    if (auto* ads = Network()) ads->SetPaused(paused);
}

void PelmarAdsManager::showBannerAd() {
    auto* ads = Network();
    if (!ads) return;
    if (_isBannerAvailable)
        ads->DisplayBanner();
    else
        ads->LoadBanner();
}

void PelmarAdsManager::hideBannerAd() {
    if (auto* ads = Network()) ads->HideBanner();
}

void PelmarAdsManager::destroyBannerAd() {
    if (auto* ads = Network()) ads->DestroyBanner();
    _isBannerAvailable = false;
}

// One line for a request the cap keeps back; it asks for nothing, so no
// interstitial turns up later on its account either.
bool PelmarAdsManager::HeldBack() {
    // With no level count asked for, the store is not read: an uncapped manager works without one.
    const int finished = interstitialAfterLevels > 0 ? GameState::GetInt(keys::Review) : 0;
    if (finished < interstitialAfterLevels) {
        Log("Inter AD held back: " + std::to_string(finished) + " of " +
            std::to_string(interstitialAfterLevels) + " levels finished");
        return true;
    }
    if (lastClosedAt_ >= 0.0) {
        const double since = world().time().unscaledTime() - lastClosedAt_;
        if (since < interstitialMinInterval) {
            Log("Inter AD held back: " + std::to_string(static_cast<int>(since)) +
                " s since the last one closed, " + std::to_string(static_cast<int>(interstitialMinInterval)) +
                " s apart at least");
            return true;
        }
    }
    return false;
}

void PelmarAdsManager::showInterstitialAd() {
    if (HeldBack()) return;
    RunInterstitialSequence();
}

void PelmarAdsManager::RunInterstitialSequence() {
    Log("Inter AD ca2");
    Log("Inter AD ca4");
    auto* ads = Network();
    if (ads && ads->IsInterstitialReady()) {
        Log("Inter AD ca5");
        ads->ShowInterstitial();
    } else {
        Log("Inter AD ca6");
        _isInterstitialRequested = true;
        requestedAt_ = world().time().unscaledTime();
        if (ads) ads->LoadInterstitial();
    }
    Log("Inter AD ca7");
}

void PelmarAdsManager::OnInterstitialReady() {
    Log("PelmarAdsManager --> Callback: InterstitialAdReadyEvent()");
    if (!_isInterstitialRequested) return;
    if (world().time().unscaledTime() - requestedAt_ <= deferredShowWindow) RunInterstitialSequence();
    _isInterstitialRequested = false;
}

void PelmarAdsManager::showRewardedVideoAd() {
    auto* ads = Network();
    if (ads && ads->IsRewardedVideoAvailable()) {
        ads->ShowRewardedVideo();
    } else {
        Log("PelmarAdsManager --> showRewardedVideoAdGrovane() no rewarded available");
    }
}

void PelmarAdsManager::OnRewarded(const std::string& placement) {
    Log("PelmarAdsManager --> Callback: RewardedVideoAdRewardedEvent() placement: " + placement);
    DispatchWatchedRewardedVideo(world());
}

void PelmarAdsManager::Register(eng::Registry& registry) {
    registry.Register<PelmarAdsManager>("PelmarAdsManager")
        .Field("AdsKey", &PelmarAdsManager::AdsKey)
        .Field("_isBannerAvailable", &PelmarAdsManager::_isBannerAvailable)
        .Field("_isInterstitialRequested", &PelmarAdsManager::_isInterstitialRequested)
        .Field("_isRewardedAvailable", &PelmarAdsManager::_isRewardedAvailable)
        .Field("deferredShowWindow", &PelmarAdsManager::deferredShowWindow)
        .Field("interstitialMinInterval", &PelmarAdsManager::interstitialMinInterval)
        .Field("interstitialAfterLevels", &PelmarAdsManager::interstitialAfterLevels)
        .Static("appKey", &PelmarAdsManager::appKey)
        .Op("showBannerAd", &PelmarAdsManager::showBannerAd)
        .Op("hideBannerAd", &PelmarAdsManager::hideBannerAd)
        .Op("destroyBannerAd", &PelmarAdsManager::destroyBannerAd)
        .Op("showInterstitialAd", &PelmarAdsManager::showInterstitialAd)
        .Op("showRewardedVideoAd", &PelmarAdsManager::showRewardedVideoAd);
}
