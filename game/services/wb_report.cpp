#include "game/services/wb_report.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/data/registry.h"
#include "engine/sdk/platform.h"
#include "engine/web/url.h"
#include "game/services/report_text.h"
#include "game/state/game_state.h"
#include "game/state/keys.h"

namespace {
constexpr size_t kLocationCap = 4 * 1024;
constexpr const char* kNoLocation = "NOLOC";
}  // namespace

void WbReadLocation::Start() {
    if (GameState::GetString(keys::LCT, kNoLocation) == kNoLocation) GetLOC();
}

void WbReadLocation::GetLOC() {
    auto* platform = world().service<eng::sdk::Platform>();
    if (!platform || platform->config.geolocationServer.empty()) return;
    // The reply is capped (4 KiB) before anything of it is stored.
    platform->web->Send(
        platform->MakeRequest(eng::web::JoinUrl(platform->config.geolocationServer, "/line"), kLocationCap),
        [](const eng::web::Response& reply) {
            const auto failed = [](const std::string& cause) {
                eng::log::Warning("country lookup failed: " + eng::log::Escaped(cause));
            };
            if (!reply.error.empty()) return failed(reply.error);
            const auto pieces = SplitReplyLines(reply.Text());
            for (const auto& piece : pieces)
                if (!IsPlainText(piece)) return failed("the reply is not plain text");
            if (pieces.size() < 2) return failed("the reply names no country");
            GameState::SetString(keys::LCT, pieces[1]);
            if (pieces.size() > 2) GameState::SetString(keys::CCODE, pieces[2]);
        });
}

void WbReadLocation::Register(eng::Registry& registry) {
    registry.Register<WbReadLocation>("WbReadLocation").Op("GetLOC", &WbReadLocation::GetLOC);
}

void WbReport::Start() {
    if (GameState::GetString(keys::INSTALLx1).empty()) InstallReport();
}

void WbReport::InstallReport() {
    auto* platform = world().service<eng::sdk::Platform>();
    if (!platform || platform->config.reportServer.empty()) return;
    auto request =
        platform->MakeRequest(eng::web::JoinUrl(platform->config.reportServer, "/insert_count.aspx"), 4096);
    request.post = true;
    request.body = InstallReportBody(GameState::GetString(keys::LCT, kNoLocation),
                                     GameState::GetString(keys::CCODE, kNoLocation));
    // Marked only once the server took it, so a report lost to a bad
    // connection goes out on a later start.
    platform->web->Send(std::move(request), [](const eng::web::Response& reply) {
        if (reply.error.empty())
            GameState::SetString(keys::INSTALLx1, "true");
        else
            eng::log::Info("install report not sent (" + eng::log::Escaped(reply.error) +
                           "); tried again next start");
    });
}

void WbReport::Register(eng::Registry& registry) {
    registry.Register<WbReport>("WbReport").Op("InstallReport", &WbReport::InstallReport);
}
