#pragma once

#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace eng {
class Registry;
class UITexture;
}  // namespace eng

// The update notice: on chosen starts it asks the update server for the
// latest version and, when this one is older, shows the server's picture in
// a panel with a button to the store page.
class GUIUpdateSystem : public eng::Component {
  public:
    std::string packetName;  // the store package identifier; empty: the one in the settings
    eng::ObjectRef panel;
    std::shared_ptr<eng::UITexture> updateImage;
    int bundleVersion = 0;                           // the installed version as a whole number
    std::string versionText = OFFROAD_VERSION_CODE;  // the installed version as the app reports it

    void Start() override;
    bool UpdateCount();
    void ChechUpdate();
    void ClickCancel();
    void ClickUpdate();

    static void Register(eng::Registry& registry);
};

// The smaller notice with its own resources; nothing starts it, and its
// installed version is never set (0).
class GUIMiniUpdateSystem : public eng::Component {
  public:
    std::string packetName;
    eng::ObjectRef panel, feedbackPanel;
    std::shared_ptr<eng::UITexture> miniTexture;
    int bundleVersion = 0;

    void ChechUpdate();
    void ClickCancel();
    void OnClickUpdate() {}
    static void Register(eng::Registry& registry);
};
