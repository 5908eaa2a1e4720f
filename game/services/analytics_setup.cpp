#include "game/services/analytics_setup.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/data/registry.h"
#include "engine/sdk/platform.h"

void AnalyticsSetup::Start() {
    OnTrackingAnswer();
}

void AnalyticsSetup::OnTrackingAnswer() {
    eng::log::Info("game analytics initialised");
}

void AnalyticsSetup::Register(eng::Registry& registry) {
    registry.Register<AnalyticsSetup>("AnalyticsSetup")
        .Op("OnTrackingAnswer", &AnalyticsSetup::OnTrackingAnswer);
}

void BackendStartup::Start() {
    auto* platform = world().service<eng::sdk::Platform>();
    if (!platform) return;
    const std::weak_ptr<BackendStartup> self = std::static_pointer_cast<BackendStartup>(shared_from_this());
    platform->backend.CheckAndFixDependencies([self](eng::sdk::Backend::Dependency status) {
        auto me = self.lock();
        if (!me || !me->alive()) return;
        if (status != eng::sdk::Backend::Dependency::Available) {
            eng::log::Error(std::string("Could not resolve all app backend dependencies: ") +
                            eng::sdk::Backend::DependencyName(status));
            return;
        }
        if (auto* p = me->world().service<eng::sdk::Platform>())
            p->backend.SetAnalyticsCollectionEnabled(true);
        // Push messages never arrive on this platform; the handlers are what would get them.
    });
}

void BackendStartup::OnTokenReceived(const std::string&) {
    // The token identifies the device to the push service: never logged or kept.
    eng::log::Info("Received a push registration token");
}

void BackendStartup::OnMessageReceived() {}

void BackendStartup::Register(eng::Registry& registry) {
    registry.Register<BackendStartup>("BackendStartup")
        .Op("OnTokenReceived", &BackendStartup::OnTokenReceived)
        .Op("OnMessageReceived", &BackendStartup::OnMessageReceived);
}
