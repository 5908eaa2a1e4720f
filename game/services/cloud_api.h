#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/game_object.h"

namespace eng {
class Registry;
class Sprite;
class TouchCollider;
}  // namespace eng

// The facade through which progress would be copied to a cloud record: its
// field names, the list encoding, the valid mark and the refresh event. No
// cloud service is contacted in this game.
class CloudAPI {
  public:
    static inline const std::string VERSION = "VERSION";
    static inline const std::string COIN = "COIN";
    static inline const std::string CHALLANGE_LEVEL = "CHALLENGE_LEVEL";
    static inline const std::string CAR_LIST = "CAR_DEPOV2";
    static inline const std::string PAID_SCENE_LIST = "PAID_SCENE_DEPO";
    static inline const std::string LAST_UPDATE = "LAST_UPDATE";
    static inline const std::string MYDEVICES = "MYDEVICES";

    // Raised when new cloud data has arrived; screens redraw on it. No cloud
    // service raises it here: RefreshCloud is what one would call.
    static inline eng::Event<CloudAPI> OnRefreshCloud;
    static void RefreshCloud() { OnRefreshCloud.Raise(); }

    static void SyncData() {}
    static void Sync_Levels() {}
    static void Sync_CloudCoin() {}
    static void Sync_Cars() {}
    static void Sync_PaidScenes() {}

    static bool CloudValid();
    static void SetCloudValid();

    // Each item followed by a colon: {"a", "b"} gives "a:b:".
    static std::string _ConvertSplitString(const std::optional<std::vector<std::string>>& items);
    // The non-empty pieces between colons, in order; no text is an empty list.
    static std::vector<std::string> _ConvertList(const std::optional<std::string>& text);

    // Under its own name, for scripts: the field names as constants, the
    // valid mark, the sync entry points and the refresh.
    static void Register(eng::Registry& registry);
};

// The cloud dialog: its sync button waits three seconds and closes it. The
// garage's cloud button opens it.
class CloudPopup : public eng::Component {
  public:
    eng::ObjectRef bodyPanel, user_name, last_update, titleLB, buttonCollider, buttonSprite, waitIcon;
    glm::vec4 waitColor{0.6f, 0.6f, 0.6f, 1.0f};

    void OpenPopup();
    void ClosePopup();
    void ClickSyncCloud();
    void InvokeEndSync();
    static void Register(eng::Registry& registry);
};
