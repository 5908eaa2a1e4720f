#include "game/services/gui_update_system.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/data/registry.h"
#include "engine/sdk/open_url.h"
#include "engine/sdk/platform.h"
#include "engine/ui/rect.h"
#include "engine/ui/widgets.h"
#include "engine/web/png_check.h"
#include "engine/web/url.h"
#include "game/services/version_text.h"
#include "game/state/counter.h"
#include "game/state/game_state.h"
#include "game/state/keys.h"

namespace {
constexpr size_t kVersionCap = 1024;
constexpr size_t kPictureCap = 2 * 1024 * 1024;
constexpr int kPictureSide = 2048;
}  // namespace

void GUIUpdateSystem::Start() {
    eng::log::Info("V :" + versionText);
    const auto version = ParseWholeNumber(versionText);
    if (!version) return;  // an installed version that is no number: no counting, no check
    bundleVersion = *version;
    if (UpdateCount()) ChechUpdate();
}

bool GUIUpdateSystem::UpdateCount() {
    const int count = GameState::GetInt(keys::UPDTv2, 2);
    if (count == 2) {
        GameState::SetInt(keys::UPDTv2, 0);
        return true;
    }
    GameState::SetInt(keys::UPDTv2, CountUp(count));
    return false;
}

namespace {

struct Notice {
    int bundleVersion;
    eng::ObjectRef panel, alsoHide;
    std::shared_ptr<eng::UITexture> texture;
};

void ShowNotice(const Notice& n, eng::web::Image image) {
    if (n.texture) {
        if (auto* rect = n.texture->gameObject().GetComponent<eng::UIRect>())
            rect->size = {static_cast<float>(image.width), static_cast<float>(image.height)};
        n.texture->SetPixels(image.width, image.height, std::move(image.rgba));
    }
    if (n.alsoHide) n.alsoHide->SetActive(false);
    if (n.panel) n.panel->SetActive(true);
}

void CheckFailed(const std::string& cause) {
    eng::log::Warning("update check failed: " + eng::log::Escaped(cause));
}

// The picture is fetched and decoded on a worker (a 2048 x 2048 picture
// takes tens of milliseconds); only the pixels come back to the frame.
void FetchPicture(eng::web::WebClient& web, eng::web::Request request, std::weak_ptr<eng::Component> self,
                  const Notice& notice) {
    web.Run([request = std::move(request), self = std::move(self),
             notice](const std::atomic<bool>& abort) -> eng::web::WebClient::Deliver {
        const eng::web::Response picture = eng::web::WebClient::Perform(request, abort);
        std::string error = picture.error;
        auto image = std::make_shared<std::optional<eng::web::Image>>();
        if (error.empty()) *image = eng::web::DecodePng(picture.body, kPictureSide, error);
        return [self, notice, image, error] {
            auto me = self.lock();
            if (!me || !me->alive()) return;
            // Only a picture that decodes is shown: a broken one would put
            // an empty panel over the menu.
            if (!*image) return CheckFailed("picture: " + error);
            ShowNotice(notice, std::move(**image));
        };
    });
}

// The version text, then (for a newer version) the picture; each reply is
// capped and checked before anything of it is used.
void CheckForUpdate(eng::Component& owner, const char* textPath, const char* picturePath,
                    const Notice& notice) {
    auto* platform = owner.world().service<eng::sdk::Platform>();
    if (!platform || platform->config.updateServer.empty()) return;
    const std::string base = platform->config.updateServer;
    const std::weak_ptr<eng::Component> self = owner.shared_from_this();
    platform->web->Send(platform->MakeRequest(eng::web::JoinUrl(base, textPath), kVersionCap),
                        [self, base, picturePath, notice](const eng::web::Response& reply) {
                            auto me = self.lock();
                            if (!me || !me->alive()) return;
                            if (!reply.error.empty()) return CheckFailed(reply.error);
                            const std::string body = reply.Text();
                            eng::log::Info("server " + eng::log::Escaped(body));
                            const auto latest = ParseWholeNumber(body);
                            if (!latest) return CheckFailed("the version is not a whole number");
                            eng::log::Info("################ " + std::to_string(*latest));
                            if (notice.bundleVersion >= *latest) return;
                            auto* p = me->world().service<eng::sdk::Platform>();
                            if (!p) return;
                            FetchPicture(*p->web,
                                         p->MakeRequest(eng::web::JoinUrl(base, picturePath), kPictureCap),
                                         self, notice);
                        });
}

void OpenStorePage(const eng::Component& c, const std::string& own) {
    std::string id = own;
    if (id.empty())
        if (auto* platform = c.world().service<eng::sdk::Platform>()) id = platform->config.packageId;
    eng::sdk::OpenURL("market://details?id=" + id);
}

}  // namespace

void GUIUpdateSystem::ChechUpdate() {
    CheckForUpdate(*this, "/vx/vx_update.txt", "/vx/vx_update.png",
                   {bundleVersion, panel, nullptr, updateImage});
}

void GUIMiniUpdateSystem::ChechUpdate() {
    CheckForUpdate(*this, "/vx/vx_mini_update.txt", "/vx/vx_mini_update.png",
                   {bundleVersion, panel, feedbackPanel, miniTexture});
}

void GUIMiniUpdateSystem::ClickCancel() {
    if (panel) panel->SetActive(false);
}

void GUIUpdateSystem::ClickCancel() {
    if (panel) panel->SetActive(false);
}

void GUIUpdateSystem::ClickUpdate() {
    OpenStorePage(*this, packetName);
    if (panel) panel->SetActive(false);
}

void GUIUpdateSystem::Register(eng::Registry& registry) {
    registry.Register<GUIUpdateSystem>("GUIUpdateSystem")
        .Field("packetName", &GUIUpdateSystem::packetName)
        .Field("panel", &GUIUpdateSystem::panel)
        .Field("updateImage", &GUIUpdateSystem::updateImage)
        .Field("bundleVersion", &GUIUpdateSystem::bundleVersion)
        .Field("versionText", &GUIUpdateSystem::versionText)
        .Op("ChechUpdate", &GUIUpdateSystem::ChechUpdate)
        .Op("ClickCancel", &GUIUpdateSystem::ClickCancel)
        .Op("ClickUpdate", &GUIUpdateSystem::ClickUpdate);
}

void GUIMiniUpdateSystem::Register(eng::Registry& registry) {
    registry.Register<GUIMiniUpdateSystem>("GUIMiniUpdateSystem")
        .Field("packetName", &GUIMiniUpdateSystem::packetName)
        .Field("panel", &GUIMiniUpdateSystem::panel)
        .Field("miniTexture", &GUIMiniUpdateSystem::miniTexture)
        .Field("feedbackPanel", &GUIMiniUpdateSystem::feedbackPanel)
        .Field("bundleVersion", &GUIMiniUpdateSystem::bundleVersion)
        .Op("ChechUpdate", &GUIMiniUpdateSystem::ChechUpdate)
        .Op("ClickCancel", &GUIMiniUpdateSystem::ClickCancel)
        .Op("OnClickUpdate", &GUIMiniUpdateSystem::OnClickUpdate);
}
