#pragma once

#include "engine/core/component.h"

namespace eng {
class Registry;
}

// The coin balance, in digit groups.
class GUICoinLabel : public eng::Component {
  public:
    void Update() override;
    void Refresh(int coins);
    static void Register(eng::Registry& registry);
};
