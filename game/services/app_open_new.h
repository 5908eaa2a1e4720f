#pragma once

#include <atomic>
#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace eng {
class Registry;
namespace sdk {
class AdNetwork;
struct AppOpenAd;
}  // namespace sdk
}  // namespace eng

// A full-screen app-open ad when the player comes back to the game. Listens
// to the application's state only once remote configuration has called
// Initlize; its two flags come from there.
class AppOpenNew : public eng::Component {
  public:
    static inline std::shared_ptr<AppOpenNew> instance;
    // Written by the remote configuration's completion, read here: atomic, as
    // a platform's completion may run on another thread.
    static inline std::atomic<bool> shouldShowStartingOpenAd{true};   // the first return may show an ad
    static inline std::atomic<bool> shouldShowBackgoundOpenAd{true};  // later returns may

    std::string AdUnitIDOpen;         // empty: the unit in the settings
    std::string AdUnitIDPauseResume;  // empty: the unit in the settings
    bool OnFocus = true;              // listen to the application's state at all
    bool AdLoading = false;
    bool isshowingAd = false;
    eng::ObjectRef LoadingScreen;  // covers the game while an ad is up
    bool onnce = false;            // Initlize has run
    bool once = false;             // the first return has been handled

    std::shared_ptr<eng::sdk::AppOpenAd> AdView;
    bool IsAdAvailable() const { return AdView != nullptr; }

    void Awake() override;
    void OnDestroy() override;

    void Initlize();
    void OnAppStateChanged(bool background);
    void LoadAd(const std::string& Adid);
    void ShowAd();

    static void Register(eng::Registry& registry);

  private:
    eng::sdk::AdNetwork* Network() const;
    std::weak_ptr<AppOpenNew> Self();
};
