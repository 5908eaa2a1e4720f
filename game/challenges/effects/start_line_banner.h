#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace eng {
class Registry;
}

// Shows the level's start banner as the truck crosses the start line, not
// when the scene loads: by then the first-run steering choice and any panel
// opened before driving are out of the way. The banner hides itself.
class StartLineBanner : public eng::Component {
  public:
    eng::ObjectRef banner;

    void OnEnable() override;
    void StartDedect__OnStartLine();

    static void Register(eng::Registry& registry);
};
