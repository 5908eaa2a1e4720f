#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace eng {
class Registry;
}

// Shows objects only on the platform they are meant for.
class PlatformTogle : public eng::Component {
  public:
    std::vector<std::string> platforms;  // the runtime platform's name per entry ("Android", "Linux", ...)
    std::vector<eng::ObjectRef> targetObjs;
    void Awake() override;
    static void Register(eng::Registry& registry);
};
