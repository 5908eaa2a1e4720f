#pragma once

#include <memory>
#include <string>

#include "engine/core/component.h"

namespace eng {
class Registry;
namespace sdk {
class AdNetwork;
}
}  // namespace eng

// The one ad manager of a run: starts the ad network, keeps an interstitial
// loaded, shows the banner and rewarded videos, and hands a watched video's
// reward to the open scene's handler. Survives scene loads; a copy in a
// scene loaded again removes itself.
class PelmarAdsManager : public eng::Component {
  public:
    static inline std::shared_ptr<PelmarAdsManager> instance;
    static inline std::string appKey;

    std::string AdsKey;  // the network's application key; empty: the one in the settings
    bool _isBannerAvailable = false;
    bool _isInterstitialRequested = false;  // asked for while none was ready: shown once one is
    bool _isRewardedAvailable = false;
    // A request that found none ready is served only this long after it
    // (seconds of real time): later the player is driving, and an ad then
    // would be forced on them mid-drive.
    float deferredShowWindow = 3.0f;
    // The frequency cap ("ads.interstitialMinInterval", "ads.interstitialAfterLevels"
    // in the settings, which ship 90 s and 1): a request sooner than this
    // after the last interstitial closed (real seconds), or before the player
    // has finished this many levels, shows nothing. 0 and 0: every request
    // runs the sequence.
    float interstitialMinInterval = 0.0f;
    int interstitialAfterLevels = 0;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;

    void showBannerAd();
    void hideBannerAd();
    void destroyBannerAd();
    void showInterstitialAd();
    void showRewardedVideoAd();

    static void Register(eng::Registry& registry);

  private:
    double requestedAt_ = 0.0;    // real time of the request that found none ready
    double lastClosedAt_ = -1.0;  // real time the last interstitial closed; < 0: none yet this run
    bool HeldBack();
    void RunInterstitialSequence();
    eng::sdk::AdNetwork* Network() const;
    void OnInitCompleted();
    void OnInterstitialReady();
    void OnRewarded(const std::string& placement);
};
