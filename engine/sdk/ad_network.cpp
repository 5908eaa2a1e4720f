/*
 * Simulates an ad SDK on a clock that moves only in Advance. A load decides at its start whether
 * it will be filled, and Advance delivers the answer once its due time is reached. Interstitials
 * and rewarded videos wait in their slot until shown, a loaded app-open ad is handed to the
 * caller, and banners are tracked by two flags instead. showing_ holds the single ad covering the
 * screen until Finish or Fail clears it. State is updated before listeners are called, so a
 * callback may start another load or show.
 */
#include "engine/sdk/ad_network.h"

#include <algorithm>
#include <utility>

namespace eng::sdk {
namespace {

template <class F, class... A>
void Call(const F& f, A&&... args) {
    // Listeners may leave callbacks unset, and calling an empty std::function throws.
    if (f) f(std::forward<A>(args)...);
}

constexpr const char* kNoFill = "No Fill";

}  // namespace

const char* AdKindName(AdKind kind) {
    switch (kind) {
        case AdKind::Banner:
            return "banner";
        case AdKind::Interstitial:
            return "interstitial";
        case AdKind::Rewarded:
            return "rewarded";
        case AdKind::AppOpen:
            return "appopen";
    }
    return "?";
}

std::optional<AdKind> AdKindFromName(const std::string& name) {
    // Compares against AdKindName, so both directions share one spelling; the match is exact,
    // including case.
    for (AdKind k : {AdKind::Banner, AdKind::Interstitial, AdKind::Rewarded, AdKind::AppOpen})
        if (name == AdKindName(k)) return k;
    return std::nullopt;
}

// The seed is used once, here; changing it later through config() does not restart the sequence.
AdNetwork::AdNetwork(AdConfig config) : config_(config), random_(config.seed) {}

AdNetwork::Slot& AdNetwork::SlotOf(AdKind kind) {
    switch (kind) {
        case AdKind::Banner:
            return banner_;
        case AdKind::Interstitial:
            return interstitial_;
        case AdKind::Rewarded:
            return rewarded_;
        case AdKind::AppOpen:
            return appOpen_;
    }
    return banner_;
}

void AdNetwork::Init(const std::string& appKey, const std::vector<AdKind>& kinds, AdListener listener) {
    appKey_ = appKey;
    listener_ = std::move(listener);
    // Completion is reported by the next Advance, before that call answers any load, so
    // initCompleted precedes the first rewarded availability even with no load delay.
    initPending_ = true;
    // A mediation SDK keeps a rewarded video cached by itself once it runs.
    if (std::find(kinds.begin(), kinds.end(), AdKind::Rewarded) != kinds.end())
        StartLoad(rewarded_, AdKind::Rewarded);
}

void AdNetwork::InitAdQuality(const std::string&) {}

bool AdNetwork::DrawFill(AdKind kind) {
    // A one-shot failure comes first and is used up by the next load of whatever kind, then a
    // forced answer, then the fill rate. Only the last draws a random number, so overridden loads
    // do not advance the sequence.
    if (failNext_) {
        failNext_ = false;
        return false;
    }
    if (const auto& f = forced_[static_cast<int>(kind)]) return *f;
    const double rate = std::clamp(config_.fillRate, 0.0, 1.0);
    // The draw lies in [0, 1), so with the strict comparison rate 1 always fills and rate 0 never
    // does.
    return std::uniform_real_distribution<double>(0.0, 1.0)(random_) < rate;
}

void AdNetwork::StartLoad(Slot& slot, AdKind kind) {
    // Repeated requests neither restart a pending load nor disturb an ad on screen. A Ready slot
    // does load again and is not ready until answered.
    if (slot.state == State::Loading || slot.state == State::Showing) return;
    slot.state = State::Loading;
    slot.fills = DrawFill(kind);
    slot.due = clock_ + std::max(0.0, config_.loadDelay);
}

void AdNetwork::LoadBanner() {
    StartLoad(banner_, AdKind::Banner);
}
void AdNetwork::DisplayBanner() {
    if (bannerLoaded_) bannerShown_ = true;
}
void AdNetwork::HideBanner() {
    // bannerLoaded_ stays set, so DisplayBanner can bring the banner back without a new load.
    bannerShown_ = false;
}
void AdNetwork::DestroyBanner() {
    bannerShown_ = bannerLoaded_ = false;
    // This also cancels a pending load: Advance answers only slots that are Loading.
    banner_.state = State::Idle;
}

void AdNetwork::LoadInterstitial() {
    StartLoad(interstitial_, AdKind::Interstitial);
}

void AdNetwork::ShowInterstitial() {
    if (interstitial_.state != State::Ready || showing_) {
        Call(listener_.interstitialShowFailed, showing_ ? "Another ad is showing" : "No ad ready");
        return;
    }
    // Set before the callbacks, so a listener already sees this ad on screen and a second show is
    // refused.
    interstitial_.state = State::Showing;
    showing_ = Showing{AdKind::Interstitial, 0.0, config_.length};
    Call(listener_.interstitialOpened);
    Call(listener_.interstitialShowSucceeded);
}

void AdNetwork::ShowRewardedVideo() {
    if (rewarded_.state != State::Ready || showing_) {
        Call(listener_.rewardedShowFailed, showing_ ? "Another ad is showing" : "No ad ready");
        return;
    }
    rewarded_.state = State::Showing;
    showing_ = Showing{AdKind::Rewarded, 0.0, config_.length};
    Call(listener_.rewardedAvailabilityChanged, false);
    Call(listener_.rewardedOpened);
    Call(listener_.rewardedStarted);
}

void AdNetwork::LoadAppOpen(const std::string& unit,
                            std::function<void(std::shared_ptr<AppOpenAd>, const std::string&)> done) {
    appOpenUnit_ = unit;
    appOpenDone_ = std::move(done);
    if (appOpen_.state == State::Showing) return;
    // Without this, StartLoad would ignore the request and keep the earlier due time and outcome.
    // The earlier callback has been replaced and is not called.
    appOpen_.state = State::Idle;  // a new load replaces an unanswered one
    StartLoad(appOpen_, AdKind::AppOpen);
}

void AdNetwork::ShowAppOpen(const std::shared_ptr<AppOpenAd>& ad) {
    if (!ad) return;
    if (showing_) {
        Call(ad->failedToPresent, "Another ad is showing");
        return;
    }
    appOpen_.state = State::Showing;
    // Keeps the ad and its callbacks alive until it is dismissed or fails, even if the caller
    // drops its pointer.
    appOpenShown_ = ad;
    showing_ = Showing{AdKind::AppOpen, 0.0, config_.length};
    Call(ad->presented, "Ad presented full screen content");
    Call(ad->impressionRecorded);
    Call(ad->paid);
}

void AdNetwork::ReportAppState(bool background) {
    // Iterates over a copy because a listener may call OnAppState, which can reallocate the
    // vector. Listeners added that way hear the next report.
    for (const auto& l : std::vector(appState_))
        l(background);
}

void AdNetwork::Close() {
    // Whether the ad had played its length decides if a rewarded video pays.
    if (showing_) Finish(showing_->closable());
}

void AdNetwork::Complete() {
    if (showing_) Finish(true);
}

void AdNetwork::Fail() {
    if (!showing_) {
        failNext_ = true;
        return;
    }
    const AdKind kind = showing_->kind;
    // The kind is copied first because this destroys it; clearing before the callbacks lets a
    // handler show another ad.
    showing_.reset();
    SlotOf(kind).state = State::Idle;
    switch (kind) {
        case AdKind::Interstitial:
            Call(listener_.interstitialShowFailed, "Ad failed to play");
            break;
        case AdKind::Rewarded:
            Call(listener_.rewardedShowFailed, "Ad failed to play");
            StartLoad(rewarded_, AdKind::Rewarded);
            break;
        case AdKind::AppOpen:
            // Emptied before the call, so a handler that shows another app-open ad keeps its new
            // pointer.
            if (auto ad = std::exchange(appOpenShown_, nullptr))
                Call(ad->failedToPresent, "Ad failed to play");
            break;
        case AdKind::Banner:
            break;
    }
}

void AdNetwork::Force(AdKind kind, std::optional<bool> fill) {
    forced_[static_cast<int>(kind)] = fill;
    Slot& slot = SlotOf(kind);
    // Returning to the fill rate affects later loads only; a pending or cached result stands.
    if (!fill) return;
    if (slot.state == State::Loading) {
        // Overrides the outcome drawn at the start. A forced failure still waits for its original
        // due time.
        slot.fills = *fill;
        if (*fill) slot.due = clock_;  // answered on the next Advance
    } else if (slot.state == State::Ready && !*fill) {
        slot.state = State::Idle;  // the cached ad expired
        if (kind == AdKind::Rewarded) Call(listener_.rewardedAvailabilityChanged, false);
    } else if (slot.state == State::Idle && *fill && kind == AdKind::Rewarded && initialised_) {
        // Nothing else would start this load, since the game has no call to request a rewarded
        // video.
        StartLoad(rewarded_, AdKind::Rewarded);
        rewarded_.due = clock_;
    }
}

void AdNetwork::Finish(bool toEnd) {
    // Callers must have checked that an ad is showing.
    const AdKind kind = showing_->kind;
    showing_.reset();
    SlotOf(kind).state = State::Idle;
    switch (kind) {
        case AdKind::Interstitial:
            Call(listener_.interstitialClosed);
            break;
        case AdKind::Rewarded:
            if (toEnd) {
                // Listeners hear the end, then the reward, then the close; an early close skips
                // the first two.
                Call(listener_.rewardedEnded);
                Call(listener_.rewarded, "DefaultRewardedVideo");
            }
            Call(listener_.rewardedClosed);
            StartLoad(rewarded_, AdKind::Rewarded);
            break;
        case AdKind::AppOpen:
            if (auto ad = std::exchange(appOpenShown_, nullptr))
                Call(ad->dismissed, "Ad dismissed full screen content");
            break;
        case AdKind::Banner:
            break;
    }
}

void AdNetwork::Advance(double realDt) {
    clock_ += std::max(0.0, realDt);
    if (initPending_) {
        initPending_ = false;
        initialised_ = true;
        Call(listener_.initCompleted);
    }
    // Pausing freezes only the ad's play time; clock_ keeps running, so loads are still answered.
    if (showing_ && !paused_) {
        showing_->played += std::max(0.0, realDt);
        if (config_.closesItself && showing_->closable()) Finish(true);
    }
    const auto answer = [this](Slot& slot, AdKind kind) {
        if (slot.state != State::Loading || clock_ < slot.due) return;
        // Updated before the callback, so a listener asking whether the ad is ready gets the new
        // answer.
        slot.state = slot.fills ? State::Ready : State::Idle;
        switch (kind) {
            case AdKind::Banner:
                bannerLoaded_ = slot.fills;
                if (slot.fills) {
                    bannerShown_ = true;
                    Call(listener_.bannerLoaded);
                } else {
                    Call(listener_.bannerLoadFailed, kNoFill);
                }
                break;
            case AdKind::Interstitial:
                if (slot.fills)
                    Call(listener_.interstitialReady);
                else
                    Call(listener_.interstitialLoadFailed, kNoFill);
                break;
            case AdKind::Rewarded:
                if (slot.fills) {
                    Call(listener_.rewardedAvailabilityChanged, true);
                } else {
                    // The SDK keeps trying on its own, as a real mediation layer does.
                    StartLoad(slot, kind);
                    // Replaces the due time StartLoad has just set. With a load delay of 0 and no
                    // fills, the retry comes after one second instead of on every Advance.
                    slot.due = clock_ + std::max(1.0, config_.loadDelay);
                }
                break;
            case AdKind::AppOpen: {
                // Moved out first, so the callback can call LoadAppOpen again without its new
                // callback being lost.
                auto done = std::exchange(appOpenDone_, nullptr);
                if (slot.fills) {
                    auto ad = std::make_shared<AppOpenAd>();
                    ad->unit = appOpenUnit_;
                    slot.state = State::Idle;  // handed over: the game holds it now
                    Call(done, ad, "");
                } else {
                    Call(done, nullptr, kNoFill);
                }
                break;
            }
        }
    };
    answer(banner_, AdKind::Banner);
    answer(interstitial_, AdKind::Interstitial);
    answer(rewarded_, AdKind::Rewarded);
    answer(appOpen_, AdKind::AppOpen);
}

}  // namespace eng::sdk
