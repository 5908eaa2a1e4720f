#include "game/services/services_setup.h"

#include "game/services/pelmar_ads_manager.h"
#include "game/services/rewarded_video_script.h"

void RegisterServiceTypes(eng::Registry& registry) {
    PelmarAdsManager::Register(registry);
    RewardedVideoScript::Register(registry);
}
