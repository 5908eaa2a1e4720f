#include "game/services/wb_report.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/data/registry.h"
#include "engine/sdk/platform.h"
#include "engine/web/form.h"
#include "engine/web/url.h"
#include "game/state/game_state.h"
#include "game/state/keys.h"

namespace {
constexpr size_t kLocationCap = 4 * 1024;
constexpr const char* kNoLocation = "NOLOC";
}  // namespace

std::vector<std::string> SplitReplyLines(std::string_view text) {
    std::vector<std::string> pieces;
    size_t start = 0;
    for (size_t i = 0; i <= text.size(); ++i) {
        if (i < text.size() && text[i] != '\r' && text[i] != '\n') continue;
        if (i > start) pieces.emplace_back(text.substr(start, i - start));
        start = i + 1;
    }
    return pieces;
}

std::string InstallReportBody(const std::string& country, const std::string& code) {
    return eng::web::FormEncode({{"COUNTRY", country}, {"C_CODE", code}, {"MPLATFORM", "ANDROID"}});
}

// A country name or code as a person would write it: text without control
// characters. A reply of anything else is no location, and nothing is kept.
static bool PlainText(const std::string& s) {
    for (unsigned char c : s)
        if (c < 0x20 || c == 0x7f) return false;
    // Valid UTF-8, so the stored text shows (and posts) as what it is.
    for (size_t i = 0; i < s.size();) {
        const unsigned char c = s[i];
        const size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (n == 0 || i + n > s.size()) return false;
        for (size_t k = 1; k < n; ++k)
            if ((static_cast<unsigned char>(s[i + k]) >> 6) != 2) return false;
        i += n;
    }
    return true;
}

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
            if (!reply.error.empty()) return;
            const auto pieces = SplitReplyLines(reply.Text());
            for (const auto& piece : pieces)
                if (!PlainText(piece)) return;
            if (pieces.size() > 1) GameState::SetString(keys::LCT, pieces[1]);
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
            eng::log::Info("install report not sent (" + reply.error + "); tried again next start");
    });
}

void WbReport::Register(eng::Registry& registry) {
    registry.Register<WbReport>("WbReport").Op("InstallReport", &WbReport::InstallReport);
}
