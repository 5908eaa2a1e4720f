#pragma once

#include "engine/core/component.h"

namespace eng {
class Registry;
}

// Names the platform in the log as the scene starts.
class switchLogout : public eng::Component {
  public:
    void Start() override;
    static void Register(eng::Registry& registry);
};
