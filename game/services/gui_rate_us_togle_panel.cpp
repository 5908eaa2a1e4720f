#include "game/services/gui_rate_us_togle_panel.h"

#include "engine/core/world.h"
#include "engine/data/registry.h"
#include "engine/sdk/open_url.h"
#include "engine/sdk/platform.h"
#include "game/common/scene_objects.h"
#include "game/state/game_state.h"
#include "game/state/keys.h"

namespace {
std::string PackageId(const eng::Component& c, const std::string& own) {
    if (!own.empty()) return own;
    auto* p = c.world().service<eng::sdk::Platform>();
    return p ? p->config.packageId : "";
}
}  // namespace

void GUIRateUsToglePanel::Start() {
    const bool rated = GameState::GetInt(keys::RTUS, 0) != 0;
    game::Show(rtusStatic, rated);
    game::Show(rtusAddCoin, !rated);
}

void GUIRateUsToglePanel::ClickRtUsAddCoin() {
    eng::sdk::OpenURL("market://details?id=" + PackageId(*this, packetName));
    GameState::SetInt(keys::RTUS, 1);
    game::Show(rtusStatic, true);
    game::Show(rtusAddCoin, false);
}

void GUIRateUsToglePanel::Register(eng::Registry& registry) {
    registry.Register<GUIRateUsToglePanel>("GUIRateUsToglePanel")
        .Field("packetName", &GUIRateUsToglePanel::packetName)
        .Field("rtusAddCoin", &GUIRateUsToglePanel::rtusAddCoin)
        .Field("rtusStatic", &GUIRateUsToglePanel::rtusStatic)
        .Op("ClickRtUsAddCoin", &GUIRateUsToglePanel::ClickRtUsAddCoin);
}
