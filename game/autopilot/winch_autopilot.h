#pragma once

#include <glm/vec2.hpp>
#include <memory>
#include <optional>

#include "engine/core/component.h"

namespace eng {
class Registry;
class GameObject;
}  // namespace eng
class winchSelect;

// The autopilot's hand on the winch: when the truck is held up near a bank's post, it
// taps the post on screen as a finger would (a touch down and up at the
// post's pixel), and the winch does the rest.
class WinchAutopilot : public eng::Component {
  public:
    float reach = 16.0f;      // m (flat) from the truck to a post when it taps
    float stuckSpeed = 1.0f;  // m/s: slower than this counts as held at the foot

    void Update() override;

    static void Register(eng::Registry& registry);

  private:
    std::optional<glm::vec2> VisiblePixel(const winchSelect& select, const eng::GameObject& post) const;
    // The post tapped last, tapped once. Weak, so a post of a scene that has
    // gone can never be mistaken for a new one built where it was.
    std::weak_ptr<const eng::GameObject> tapped_;
    // The truck that tap was for: a truck put back on the road by the reset
    // button is a new one, and may need the same post again.
    std::weak_ptr<const eng::GameObject> tappedFor_;
    int fingerHeld_ = 0;  // frames until the finger lifts
};
