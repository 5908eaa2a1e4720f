#include "game/services/app_open_new.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/data/registry.h"
#include "engine/sdk/platform.h"
#include "game/common/scene_objects.h"

eng::sdk::AdNetwork* AppOpenNew::Network() const {
    auto* platform = world().service<eng::sdk::Platform>();
    return platform ? &platform->ads : nullptr;
}

std::weak_ptr<AppOpenNew> AppOpenNew::Self() {
    return std::static_pointer_cast<AppOpenNew>(shared_from_this());
}

void AppOpenNew::Awake() {
    if (auto* platform = world().service<eng::sdk::Platform>()) {
        if (AdUnitIDOpen.empty()) AdUnitIDOpen = platform->config.appOpenUnit;
        if (AdUnitIDPauseResume.empty()) AdUnitIDPauseResume = platform->config.appOpenPauseResumeUnit;
    }
    // A copy in a reloaded menu goes with its object: it must not take the
    // place of the one that is listening.
    if (instance && instance->alive() && instance.get() != this) return;
    instance = std::static_pointer_cast<AppOpenNew>(shared_from_this());
    world().DontDestroyOnLoad(gameObject());
}

void AppOpenNew::OnDestroy() {
    game::ReleaseStatic(instance, this);
}

void AppOpenNew::Initlize() {
    if (onnce) return;
    onnce = true;
    if (!OnFocus) return;
    if (auto* ads = Network()) {
        ads->OnAppState([self = Self()](bool background) {
            if (auto me = self.lock(); me && me->alive()) me->OnAppStateChanged(background);
        });
    }
}

void AppOpenNew::OnAppStateChanged(bool background) {
    eng::log::Info(std::string("App State is ") + (background ? "Background" : "Foreground"));
    if (background || AdLoading || isshowingAd) return;
    if (once) {
        if (shouldShowBackgoundOpenAd) LoadAd(AdUnitIDPauseResume);
    } else if (shouldShowStartingOpenAd) {
        LoadAd(AdUnitIDOpen);
    }
    once = true;
}

void AppOpenNew::LoadAd(const std::string& Adid) {
    AdView = nullptr;
    AdLoading = true;
    auto* ads = Network();
    if (!ads) {
        AdLoading = false;
        return;
    }
    ads->LoadAppOpen(Adid,
                     [self = Self(), Adid](std::shared_ptr<eng::sdk::AppOpenAd> ad, const std::string&) {
                         auto me = self.lock();
                         if (!me || !me->alive()) return;
                         if (!ad) {
                             me->AdLoading = false;
                             return;
                         }
                         eng::log::Info("Appopen Adloaded " + Adid);
                         me->AdView = std::move(ad);
                         me->ShowAd();
                     });
}

void AppOpenNew::ShowAd() {
    if (!AdView) return;
    AdLoading = false;
    isshowingAd = true;
    const auto self = Self();
    AdView->dismissed = [self](const std::string& text) {
        auto me = self.lock();
        if (!me || !me->alive()) return;
        me->AdView = nullptr;
        me->isshowingAd = false;
        if (me->LoadingScreen) me->LoadingScreen->SetActive(false);
        eng::log::Info("AppOpen" + text);
    };
    AdView->failedToPresent = [self](const std::string&) {
        auto me = self.lock();
        if (!me || !me->alive()) return;
        me->isshowingAd = false;  // the ad stays; the next return replaces it
        if (me->LoadingScreen) me->LoadingScreen->SetActive(false);
    };
    AdView->presented = [](const std::string& text) { eng::log::Info("AppOpen" + text); };
    AdView->impressionRecorded = [] {};
    AdView->paid = [] {};
    // The cover goes up first, so a failure to present (answered at once)
    // takes it down again.
    if (LoadingScreen) LoadingScreen->SetActive(true);
    if (auto* ads = Network()) ads->ShowAppOpen(AdView);
}

void AppOpenNew::Register(eng::Registry& registry) {
    registry.Register<AppOpenNew>("AppOpenNew")
        .Field("AdUnitIDOpen", &AppOpenNew::AdUnitIDOpen)
        .Field("AdUnitIDPauseResume", &AppOpenNew::AdUnitIDPauseResume)
        .Field("OnFocus", &AppOpenNew::OnFocus)
        .Field("AdLoading", &AppOpenNew::AdLoading)
        .Field("isshowingAd", &AppOpenNew::isshowingAd)
        .Field("LoadingScreen", &AppOpenNew::LoadingScreen)
        .Field("onnce", &AppOpenNew::onnce)
        .Field("once", &AppOpenNew::once)
        .Static("shouldShowStartingOpenAd", &AppOpenNew::shouldShowStartingOpenAd)
        .Static("shouldShowBackgoundOpenAd", &AppOpenNew::shouldShowBackgoundOpenAd)
        .Op("Initlize", &AppOpenNew::Initlize)
        .Op("ShowAd", &AppOpenNew::ShowAd)
        .Op("LoadAd", &AppOpenNew::LoadAd);
}
