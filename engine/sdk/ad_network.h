#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace eng::sdk {

enum class AdKind { Banner, Interstitial, Rewarded, AppOpen };
const char* AdKindName(AdKind kind);
std::optional<AdKind> AdKindFromName(const std::string& name);

// How the stand-in fills requests. Read from the settings ("ads") and
// changed by scenarios.
struct AdConfig {
    double fillRate = 1.0;     // share of loads that get an ad, 0..1
    double loadDelay = 0.5;    // seconds of real time from a load to its answer
    double length = 3.0;       // seconds an ad plays before it may be closed
    bool closesItself = true;  // headless: an ad ends by itself after `length`
    uint32_t seed = 1;         // fills are drawn from this, so runs repeat
};

// What the game hears back; every callback arrives on the main thread, from
// Advance() or from the call that caused it.
struct AdListener {
    std::function<void()> initCompleted;
    std::function<void()> bannerLoaded;
    std::function<void(const std::string& error)> bannerLoadFailed;
    std::function<void()> interstitialReady;
    std::function<void(const std::string& error)> interstitialLoadFailed;
    std::function<void()> interstitialOpened;
    std::function<void()> interstitialShowSucceeded;
    std::function<void(const std::string& error)> interstitialShowFailed;
    std::function<void()> interstitialClosed;
    std::function<void(bool available)> rewardedAvailabilityChanged;
    std::function<void()> rewardedOpened;
    std::function<void()> rewardedStarted;
    std::function<void()> rewardedEnded;
    std::function<void(const std::string& placement)> rewarded;
    std::function<void(const std::string& error)> rewardedShowFailed;
    std::function<void()> rewardedClosed;
};

// An app-open ad once loaded: its notifications, set by whoever shows it.
struct AppOpenAd {
    std::string unit;
    std::function<void(const std::string&)> dismissed;
    std::function<void(const std::string&)> failedToPresent;
    std::function<void(const std::string&)> presented;
    std::function<void()> impressionRecorded;
    std::function<void()> paid;
};

// The ad network of this build: mediation (banner, interstitial, rewarded
// video) and app-open ads behave from the game's side as a phone's SDK does,
// with a fill rate and a load delay instead of a server. One ad at a time
// covers the screen; the app draws it as a card and routes taps to it.
class AdNetwork {
  public:
    explicit AdNetwork(AdConfig config = {});

    AdConfig& config() { return config_; }
    // Mediation: initialise with the application key and the ad kinds wanted.
    void Init(const std::string& appKey, const std::vector<AdKind>& kinds, AdListener listener);
    void InitAdQuality(const std::string& appKey);
    bool initialised() const { return initialised_; }
    const std::string& appKey() const { return appKey_; }

    void LoadBanner();
    void DisplayBanner();
    void HideBanner();
    void DestroyBanner();
    bool bannerShown() const { return bannerShown_; }

    bool IsInterstitialReady() const { return interstitial_.state == State::Ready; }
    void LoadInterstitial();
    void ShowInterstitial();
    bool IsRewardedVideoAvailable() const { return rewarded_.state == State::Ready; }
    void ShowRewardedVideo();
    void SetPaused(bool paused) { paused_ = paused; }
    bool paused() const { return paused_; }

    // App-open ads: `done` gets the ad, or null and an error text.
    void LoadAppOpen(const std::string& unit,
                     std::function<void(std::shared_ptr<AppOpenAd>, const std::string& error)> done);
    void ShowAppOpen(const std::shared_ptr<AppOpenAd>& ad);

    // The application's state as the mobile ads SDK reports it.
    void ReportAppState(bool background);
    void OnAppState(std::function<void(bool background)> listener) {
        appState_.push_back(std::move(listener));
    }

    // --- the screen ----------------------------------------------------------
    struct Showing {
        AdKind kind;
        double played = 0.0;  // seconds
        double length = 0.0;
        bool closable() const { return played >= length; }
    };
    const std::optional<Showing>& showing() const { return showing_; }
    // The player closes the ad (the card's close button, the back key). A
    // rewarded video closed before its end pays nothing.
    void Close();

    // --- steering from scenarios ---------------------------------------------
    // Fill every load of `kind` (true), none (false), or by the fill rate again.
    void Force(AdKind kind, std::optional<bool> fill);
    // The ad on screen plays to its end and closes.
    void Complete();
    // The ad on screen fails (show failed); with none, the next load fails.
    void Fail();

    // Runs the clock: answers loads, plays the ad on screen.
    void Advance(double realDt);

  private:
    enum class State { Idle, Loading, Ready, Showing };
    struct Slot {
        State state = State::Idle;
        double due = 0.0;  // clock time of the load's answer
        bool fills = false;
    };
    bool DrawFill(AdKind kind);
    void StartLoad(Slot& slot, AdKind kind);
    void Finish(bool toEnd);
    Slot& SlotOf(AdKind kind);

    AdConfig config_;
    std::mt19937 random_;
    std::optional<bool> forced_[4];
    bool failNext_ = false;
    AdListener listener_;
    std::string appKey_;
    bool initialised_ = false;
    bool initPending_ = false;
    bool paused_ = false;
    bool bannerShown_ = false;
    bool bannerLoaded_ = false;
    Slot banner_, interstitial_, rewarded_, appOpen_;
    std::string appOpenUnit_;
    std::function<void(std::shared_ptr<AppOpenAd>, const std::string&)> appOpenDone_;
    std::shared_ptr<AppOpenAd> appOpenShown_;
    std::optional<Showing> showing_;
    std::vector<std::function<void(bool)>> appState_;
    double clock_ = 0.0;
};

}  // namespace eng::sdk
