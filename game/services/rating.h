#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace eng {
class Registry;
}

// The store's review prompt on the 2nd, 4th and 8th start, and on demand.
class MyReviewManager : public eng::Component {
  public:
    void Start() override;
    void CountLaunch();
    void ShowTheReview();
    static void Register(eng::Registry& registry);
};

// A rate popup on chosen menu starts ("OC" 3, 10, 20, 30). The counter
// advances on every other menu start and on the popup's own buttons.
class GUIRateUsPopup : public eng::Component {
  public:
    eng::ObjectRef RtUspanel;
    void Start() override;
    void ClickGo();
    void ClickClose();
    static void Register(eng::Registry& registry);
};

// The rate-us button group; once the player opened the store page from it,
// a static label takes its place for good.
class GUIRateUsToglePanel : public eng::Component {
  public:
    std::string packetName;  // empty: the package identifier in the settings
    eng::ObjectRef rtusAddCoin, rtusStatic;
    void Start() override;
    void ClickRtUsAddCoin();
    static void Register(eng::Registry& registry);
};

// Asks before the game quits. The back key (Escape on a desk) opens it from
// the menu's home screens: those whose buttons in `homeButtons` a finger can
// reach, so a screen or popup with its own Back takes the key first.
class GUIExitSystem : public eng::Component {
  public:
    eng::ObjectRef mainPanel, popupPanel, exitButtonObj;
    bool en = false;  // automatic opening armed
    std::vector<eng::ObjectRef> homeButtons;

    void Awake() override;
    void Update() override;
    void OpenPopup();
    void ClickYes();
    void ClickNo();
    static void Register(eng::Registry& registry);
};

class crosspromoScript : public eng::Component {
  public:
    eng::ObjectRef crosspromoimage;
    void enablecp();
    void disablecp();
    static void Register(eng::Registry& registry);
};

// A fading message banner.
class NativeMessage : public eng::Component {
  public:
    static inline std::shared_ptr<NativeMessage> instance;
    eng::ObjectRef messagePanel, msgLB;
    void Awake() override;
    void OnDestroy() override;
    void ShowMessage(const std::string& msj);
    void OnEndTween();
    static void Register(eng::Registry& registry);
};

// Shows objects only on the platform they are meant for.
class PlatformTogle : public eng::Component {
  public:
    std::vector<std::string> platforms;  // the runtime platform's name per entry ("Android", "Linux", ...)
    std::vector<eng::ObjectRef> targetObjs;
    void Awake() override;
    static void Register(eng::Registry& registry);
};

// Takes store pictures: one screenshot, "screen_<count>.png", into the user
// data folder each time oneShoot is set.
class TavrixScreenShoot : public eng::Component {
  public:
    std::string filePath;  // empty: the user data folder
    bool oneShoot = false;
    int count = 0;
    void Update() override;
    void OnTake(const std::string& filename);
    static void Register(eng::Registry& registry);
};

class switchLogout : public eng::Component {
  public:
    void Start() override;
    static void Register(eng::Registry& registry);
};

// The platform this build runs on, in the engine's runtime-platform names.
std::string RuntimePlatformName();
