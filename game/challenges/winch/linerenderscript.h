#pragma once

#include <glm/vec3.hpp>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/render/line_renderer.h"

namespace eng {
class Registry;
}

// On each winch anchor: draws the rope from the anchor to the truck's winch
// point while enabled, and starts the pull toward this anchor.
class Linerenderscript : public eng::Component {
  public:
    eng::Ref<eng::LineRenderer> linerenderer;    // the rope, two points
    eng::ObjectRef destination;                  // the truck's winch point
    glm::vec3 PointAlongline{0.0f, 1.2f, 0.0f};  // rope start from the anchor's position, m

    // Sets the truck pulling toward this anchor.
    void resettarget();

    void OnEnable() override;
    void LateUpdate() override;

    static void Register(eng::Registry& registry);
};

// Gives a winch anchor its rope and script, both off until the anchor is tapped.
void AddWinchRope(eng::GameObject& anchor);
