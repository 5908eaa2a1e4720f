#pragma once

#include <glm/vec2.hpp>
#include <optional>

#include "engine/core/component.h"

namespace eng {
class Registry;
class GameObject;
}  // namespace eng

// Aims the winch: a tap (or a left click) on an anchor sets the truck pulling
// toward it, if the truck owns a winch.
class winchSelect : public eng::Component {
  public:
    static constexpr float kReach = 100.0f;  // m of the tap's ray

    void Update() override;

    // The anchor under a screen point (pixels, origin bottom-left, as touches
    // arrive), or null. What a tap there would aim at.
    eng::GameObject* AnchorAt(glm::vec2 pixel) const;
    // Acts on a tap at `pixel` as the frame step does.
    void Tap(glm::vec2 pixel);

    // Whether an object is something the winch can hold on to.
    static bool IsAnchor(const eng::GameObject& object);
    static void Register(eng::Registry& registry);

  private:
    std::optional<glm::vec2> PointerDown() const;
};
