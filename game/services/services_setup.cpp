#include "game/services/services_setup.h"

#include "game/services/analytics_setup.h"
#include "game/services/app_open_new.h"
#include "game/services/pelmar_ads_manager.h"
#include "game/services/remote_config_loader.h"
#include "game/services/rewarded_video_script.h"

void RegisterServiceTypes(eng::Registry& registry) {
    PelmarAdsManager::Register(registry);
    RewardedVideoScript::Register(registry);
    AppOpenNew::Register(registry);
    RemoteConfigLoader::Register(registry);
    AnalyticsSetup::Register(registry);
    BackendStartup::Register(registry);
}
