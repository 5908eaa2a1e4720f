#include "game/services/remote_config_loader.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/data/registry.h"
#include "engine/sdk/platform.h"
#include "game/services/app_open_new.h"

namespace {
const char* TrueFalse(bool b) {
    return b ? "True" : "False";
}
}  // namespace

eng::sdk::Backend* RemoteConfigLoader::Backend() const {
    auto* platform = world().service<eng::sdk::Platform>();
    return platform ? &platform->backend : nullptr;
}

void RemoteConfigLoader::Start() {
    world().DontDestroyOnLoad(gameObject());
    Invoke("delaystart", 2.0f);
}

void RemoteConfigLoader::delaystart() {
    eng::log::Info("RemoteConfigLoader: initialising the app backend");
    auto* backend = Backend();
    if (!backend) return;
    const std::weak_ptr<RemoteConfigLoader> self =
        std::static_pointer_cast<RemoteConfigLoader>(shared_from_this());
    backend->CheckAndFixDependencies([self](eng::sdk::Backend::Dependency status) {
        auto me = self.lock();
        if (!me || !me->alive()) return;
        if (status == eng::sdk::Backend::Dependency::Available) {
            eng::log::Info("dependencyStatus ");
            me->iniliaze();
            if (auto* b = me->Backend()) b->SetAnalyticsCollectionEnabled(true);
        } else {
            eng::log::Error(std::string("Could not resolve all app backend dependencies: ") +
                            eng::sdk::Backend::DependencyName(status));
        }
    });
}

void RemoteConfigLoader::iniliaze() {
    eng::log::Info("iHere am i");
    if (is_initialized) return;
    defaults = {{KVM407_openapp_flag, "true"}, {KVM407_openapp_background_flag, "true"}};
    eng::log::Info("Here am i");
    eng::log::Info("Here am __");
    if (auto* backend = Backend()) backend->SetDefaults(defaults);
    eng::log::Info("Here am __oooo");
    FetchDataAsync();
    eng::log::Info("Here am __{:p:P");
    is_initialized = true;
}

void RemoteConfigLoader::FetchDataAsync() {
    eng::log::Info("Fetching data...");
    auto* backend = Backend();
    if (!backend) return;
    const std::weak_ptr<RemoteConfigLoader> self =
        std::static_pointer_cast<RemoteConfigLoader>(shared_from_this());
    // The completion comes on the main thread (the platform delivers it
    // there), so publishing the flags and subscribing below need no lock.
    backend->FetchAsync(0.001, [self](const eng::sdk::Backend::FetchTask& task) {
        if (auto me = self.lock(); me && me->alive()) me->FetchComplete(task.canceled, task.faulted);
    });
}

void RemoteConfigLoader::FetchComplete(bool canceled, bool faulted) {
    auto* backend = Backend();
    if (!backend) return;
    using Status = eng::sdk::Backend::FetchStatus;
    using Reason = eng::sdk::Backend::FailureReason;
    if (canceled)
        eng::log::Info("Fetch canceled.");
    else if (faulted)
        eng::log::Info("Fetch encountered an error.");
    else
        eng::log::Info("Fetch completed successfully!");
    switch (backend->lastFetchStatus()) {
        case Status::Pending:
            eng::log::Info("Latest Fetch call still pending.");
            break;
        case Status::Failure:
            if (backend->lastFetchFailureReason() == Reason::Throttled)
                eng::log::Info("Fetch throttled until " + backend->throttledEndTime());
            else if (backend->lastFetchFailureReason() == Reason::Error)
                eng::log::Info("Fetch failed for unknown reason");
            break;
        case Status::Success:
            backend->ActivateAsync();
            eng::log::Info("Remote data loaded and ready (last fetch time " + backend->fetchTime() + ").");
            break;
    }
    AppOpenNew::shouldShowStartingOpenAd = getRemoteValue(KVM407_openapp_flag);
    AppOpenNew::shouldShowBackgoundOpenAd = getRemoteValue(KVM407_openapp_background_flag);
    eng::log::Info(std::string("getremoteintertial") + TrueFalse(AppOpenNew::shouldShowStartingOpenAd) +
                   TrueFalse(AppOpenNew::shouldShowBackgoundOpenAd));
    eng::log::Info("RemoteConfigLoader: initialisation complete");
    if (const auto& appOpen = AppOpenNew::instance) appOpen->Initlize();
}

bool RemoteConfigLoader::getRemoteValue(const std::string& key) {
    auto* backend = Backend();
    if (!backend) return true;
    eng::log::Info("Getting Remote Value for Key: " + key +
                   " Value:" + eng::log::Escaped(backend->GetValue(key).text));
    return backend->GetValue(key).AsBool();
}

void RemoteConfigLoader::Register(eng::Registry& registry) {
    registry.Register<RemoteConfigLoader>("RemoteConfigLoader")
        .Field("KVM407_openapp_flag", &RemoteConfigLoader::KVM407_openapp_flag)
        .Field("KVM407_openapp_background_flag", &RemoteConfigLoader::KVM407_openapp_background_flag)
        .Static("is_initialized", &RemoteConfigLoader::is_initialized)
        .Op("delaystart", &RemoteConfigLoader::delaystart)
        .Op("iniliaze", &RemoteConfigLoader::iniliaze)
        .Op("FetchDataAsync", &RemoteConfigLoader::FetchDataAsync);
}
