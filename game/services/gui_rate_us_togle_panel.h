#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace eng {
class Registry;
}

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
