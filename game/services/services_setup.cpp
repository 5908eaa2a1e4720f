#include "game/services/services_setup.h"

#include "game/services/analytics_setup.h"
#include "game/services/app_open_new.h"
#include "game/services/cloud_api.h"
#include "game/services/crosspromo_script.h"
#include "game/services/gui_exit_system.h"
#include "game/services/gui_rate_us_popup.h"
#include "game/services/gui_rate_us_togle_panel.h"
#include "game/services/gui_update_system.h"
#include "game/services/my_review_manager.h"
#include "game/services/native_message.h"
#include "game/services/pelmar_ads_manager.h"
#include "game/services/platform_togle.h"
#include "game/services/promo_picture.h"
#include "game/services/remote_config_loader.h"
#include "game/services/rewarded_video_script.h"
#include "game/services/switch_logout.h"
#include "game/services/tavrix_screen_shoot.h"
#include "game/services/wb_report.h"

void RegisterServiceTypes(eng::Registry& registry) {
    PelmarAdsManager::Register(registry);
    RewardedVideoScript::Register(registry);
    AppOpenNew::Register(registry);
    RemoteConfigLoader::Register(registry);
    AnalyticsSetup::Register(registry);
    BackendStartup::Register(registry);
    GUIUpdateSystem::Register(registry);
    GUIMiniUpdateSystem::Register(registry);
    WbReadLocation::Register(registry);
    WbReport::Register(registry);
    CloudAPI::Register(registry);
    CloudPopup::Register(registry);
    MyReviewManager::Register(registry);
    GUIRateUsPopup::Register(registry);
    GUIRateUsToglePanel::Register(registry);
    GUIExitSystem::Register(registry);
    crosspromoScript::Register(registry);
    PromoPicture::Register(registry);
    NativeMessage::Register(registry);
    PlatformTogle::Register(registry);
    TavrixScreenShoot::Register(registry);
    switchLogout::Register(registry);
}
