#include "game/services/rewarded_video_script.h"

#include "engine/data/registry.h"
#include "game/services/pelmar_ads_manager.h"

void RewardedVideoScript::ShowRewardBasedVideo() {
    if (const auto& ads = PelmarAdsManager::instance) ads->showRewardedVideoAd();
}

void RewardedVideoScript::ShowInterstitial() {
    if (const auto& ads = PelmarAdsManager::instance) ads->showInterstitialAd();
}

void RewardedVideoScript::Register(eng::Registry& registry) {
    registry.Register<RewardedVideoScript>("RewardedVideoScript")
        .Field("videoenable", &RewardedVideoScript::videoenable)
        .Field("oncefromtuning", &RewardedVideoScript::oncefromtuning)
        .Field("CoinsEnabled", &RewardedVideoScript::CoinsEnabled)
        .Field("appopencalled", &RewardedVideoScript::appopencalled)
        .Static("fromvideo", &RewardedVideoScript::fromvideo)
        .Op("ShowRewardBasedVideo", &RewardedVideoScript::ShowRewardBasedVideo)
        .Op("ShowInterstitial", &RewardedVideoScript::ShowInterstitial);
}
