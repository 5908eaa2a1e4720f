#include "game/services/rating.h"

#include <filesystem>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/data/registry.h"
#include "engine/input/keyboard.h"
#include "engine/sdk/open_url.h"
#include "engine/sdk/platform.h"
#include "engine/ui/tween.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/widgets.h"
#include "game/common/scene_objects.h"
#include "game/state/game_state.h"
#include "game/state/keys.h"

namespace {
void Show(const eng::ObjectRef& o, bool on) {
    if (o) o->SetActive(on);
}
eng::sdk::Platform* PlatformOf(const eng::Component& c) {
    return c.world().service<eng::sdk::Platform>();
}
std::string PackageId(const eng::Component& c, const std::string& own) {
    if (!own.empty()) return own;
    auto* p = PlatformOf(c);
    return p ? p->config.packageId : "";
}
}  // namespace

std::string RuntimePlatformName() {
#if defined(__ANDROID__)
    return "Android";
#elif defined(__linux__)
    return "LinuxPlayer";
#else
    return "Unknown";
#endif
}

// --- review -------------------------------------------------------------------

void MyReviewManager::Start() {
    Invoke("CountLaunch", 3.0f);
}

void MyReviewManager::CountLaunch() {
    const int launching = GameState::GetInt(keys::Launching, 0) + 1;
    GameState::SetInt(keys::Launching, launching);
    if (launching == 2 || launching == 4 || launching == 8) ShowTheReview();
}

void MyReviewManager::ShowTheReview() {
    auto* platform = PlatformOf(*this);
    if (!platform) return;
    eng::sdk::ReviewFlow& review = platform->review;
    // Errors end the sequence silently; nothing is kept about the outcome.
    review.RequestReviewFlow([&review](int error, eng::sdk::ReviewFlow::Info info) {
        if (error == 0) review.LaunchReviewFlow(info, [](int) {});
    });
}

void MyReviewManager::Register(eng::Registry& registry) {
    registry.Register<MyReviewManager>("MyReviewManager")
        .Op("CountLaunch", &MyReviewManager::CountLaunch)
        .Op("ShowTheReview", &MyReviewManager::ShowTheReview);
}

// --- rate popup -----------------------------------------------------------------

void GUIRateUsPopup::Start() {
    const int oc = GameState::GetInt(keys::OC, 0);
    if (oc == 3 || oc == 10 || oc == 20 || oc == 30) {
        Show(RtUspanel, true);
    } else {
        GameState::SetInt(keys::OC, oc + 1);
    }
}

void GUIRateUsPopup::ClickGo() {
    GameState::SetInt(keys::OC, GameState::GetInt(keys::OC, 0) + 1);
    Show(RtUspanel, false);
}

void GUIRateUsPopup::ClickClose() {
    ClickGo();
}

void GUIRateUsPopup::Register(eng::Registry& registry) {
    registry.Register<GUIRateUsPopup>("GUIRateUsPopup")
        .Field("RtUspanel", &GUIRateUsPopup::RtUspanel)
        .Op("ClickGo", &GUIRateUsPopup::ClickGo)
        .Op("ClickClose", &GUIRateUsPopup::ClickClose);
}

void GUIRateUsToglePanel::Start() {
    const bool rated = GameState::GetInt(keys::RTUS, 0) != 0;
    Show(rtusStatic, rated);
    Show(rtusAddCoin, !rated);
}

void GUIRateUsToglePanel::ClickRtUsAddCoin() {
    eng::sdk::OpenURL("market://details?id=" + PackageId(*this, packetName));
    GameState::SetInt(keys::RTUS, 1);
    Show(rtusStatic, true);
    Show(rtusAddCoin, false);
}

void GUIRateUsToglePanel::Register(eng::Registry& registry) {
    registry.Register<GUIRateUsToglePanel>("GUIRateUsToglePanel")
        .Field("packetName", &GUIRateUsToglePanel::packetName)
        .Field("rtusAddCoin", &GUIRateUsToglePanel::rtusAddCoin)
        .Field("rtusStatic", &GUIRateUsToglePanel::rtusStatic)
        .Op("ClickRtUsAddCoin", &GUIRateUsToglePanel::ClickRtUsAddCoin);
}

// --- exit -------------------------------------------------------------------------

void GUIExitSystem::Awake() {
    Show(exitButtonObj, false);
    en = false;
}

void GUIExitSystem::Update() {
    if (en && mainPanel)
        if (auto* panel = mainPanel->GetComponent<eng::Panel>(); panel && panel->alpha == 1.0f)
            Show(popupPanel, true);
    if (!popupPanel || popupPanel->activeInHierarchy()) return;
    auto* keyboard = world().service<eng::Keyboard>();
    if (!keyboard || !(keyboard->WentDown(eng::Key::Escape) || keyboard->WentDown(eng::Key::AndroidBack)))
        return;
    auto* ui = world().service<eng::UiSystem>();
    for (const auto& button : homeButtons)
        if (button && ui && ui->Reachable(*button)) {
            OpenPopup();
            return;
        }
}

void GUIExitSystem::OpenPopup() {
    Show(popupPanel, true);
}

void GUIExitSystem::ClickYes() {
    eng::log::Info("quitting at the player's request");
    if (auto* platform = PlatformOf(*this); platform && platform->quit) platform->quit();
}

void GUIExitSystem::ClickNo() {
    Show(popupPanel, false);
}

void GUIExitSystem::Register(eng::Registry& registry) {
    registry.Register<GUIExitSystem>("GUIExitSystem")
        .Field("mainPanel", &GUIExitSystem::mainPanel)
        .Field("popupPanel", &GUIExitSystem::popupPanel)
        .Field("exitButtonObj", &GUIExitSystem::exitButtonObj)
        .Field("en", &GUIExitSystem::en)
        .Field("homeButtons", &GUIExitSystem::homeButtons)
        .Op("OpenPopup", &GUIExitSystem::OpenPopup)
        .Op("ClickYes", &GUIExitSystem::ClickYes)
        .Op("ClickNo", &GUIExitSystem::ClickNo);
}

// --- promotion, message, platform, screenshots ----------------------------------------

void crosspromoScript::enablecp() {
    Show(crosspromoimage, true);
}
void crosspromoScript::disablecp() {
    Show(crosspromoimage, false);
}
void crosspromoScript::Register(eng::Registry& registry) {
    registry.Register<crosspromoScript>("crosspromoScript")
        .Field("crosspromoimage", &crosspromoScript::crosspromoimage)
        .Op("enablecp", &crosspromoScript::enablecp)
        .Op("disablecp", &crosspromoScript::disablecp);
}

void NativeMessage::Awake() {
    instance = std::static_pointer_cast<NativeMessage>(shared_from_this());
}
void NativeMessage::OnDestroy() {
    game::ReleaseStatic(instance, this);
}

void NativeMessage::ShowMessage(const std::string& msj) {
    if (msgLB)
        if (auto* label = msgLB->GetComponent<eng::Label>()) label->text = msj;
    Show(messagePanel, true);
    if (messagePanel)
        if (auto* tween = messagePanel->GetComponent<eng::TweenAlpha>()) {
            tween->ResetToBeginning();
            tween->PlayForward();
        }
}

void NativeMessage::OnEndTween() {
    if (msgLB)
        if (auto* label = msgLB->GetComponent<eng::Label>()) label->text.clear();
    Show(messagePanel, false);
}

void NativeMessage::Register(eng::Registry& registry) {
    registry.Register<NativeMessage>("NativeMessage")
        .Field("messagePanel", &NativeMessage::messagePanel)
        .Field("msgLB", &NativeMessage::msgLB)
        .Op("ShowMessage", &NativeMessage::ShowMessage)
        .Op("OnEndTween", &NativeMessage::OnEndTween);
}

void PlatformTogle::Awake() {
    for (const auto& o : targetObjs)
        Show(o, false);
    const std::string here = RuntimePlatformName();
    for (size_t i = 0; i < targetObjs.size() && i < platforms.size(); ++i)
        if (platforms[i] == here) Show(targetObjs[i], true);
}

void PlatformTogle::Register(eng::Registry& registry) {
    registry.Register<PlatformTogle>("PlatformTogle")
        .Field("platforms", &PlatformTogle::platforms)
        .Field("targetObjs", &PlatformTogle::targetObjs);
}

void TavrixScreenShoot::Update() {
    if (!oneShoot) return;
    oneShoot = false;
    OnTake("screen_" + std::to_string(count));
    count += 1;
}

void TavrixScreenShoot::OnTake(const std::string& filename) {
    auto* platform = PlatformOf(*this);
    if (!platform) return;
    // The name stays inside the folder: no separators, no way up.
    if (filename.empty() || filename.find_first_of("/\\") != std::string::npos || filename == "." ||
        filename == "..") {
        eng::log::Warning("screenshot: '" + filename + "' is not a plain file name");
        return;
    }
    const std::filesystem::path folder = filePath.empty() ? platform->config.userDataDir : filePath;
    const std::string path = (folder / (filename + ".png")).string();
    std::string error;
    if (!platform->saveScreenshot || !platform->saveScreenshot(path, error))
        eng::log::Warning("screenshot: " + (error.empty() ? std::string("no screen to capture") : error));
    else
        eng::log::Info("screenshot saved to " + path);
}

void TavrixScreenShoot::Register(eng::Registry& registry) {
    registry.Register<TavrixScreenShoot>("TavrixScreenShoot")
        .Field("filePath", &TavrixScreenShoot::filePath)
        .Field("oneShoot", &TavrixScreenShoot::oneShoot)
        .Field("count", &TavrixScreenShoot::count)
        .Op("OnTake", &TavrixScreenShoot::OnTake);
}

void switchLogout::Start() {
    eng::log::Info("+++++++++++ " + RuntimePlatformName());
}

void switchLogout::Register(eng::Registry& registry) {
    registry.Register<switchLogout>("switchLogout");
}
