#pragma once

#include <glm/vec3.hpp>

#include "engine/core/game_object.h"

namespace eng {
class Registry;
}

// Puts the body's centre of mass at a marker object, when the truck starts and
// whenever the marker moves (tuning, a designer dragging it). A truck's centre
// sits low so it leans into a turn instead of tipping over.
class CenterOfMass : public eng::Component {
  public:
    eng::ObjectRef marker;

    void Start() override;
    void FixedUpdate() override;

    static void Register(eng::Registry& registry);

  private:
    void Apply();
    glm::vec3 applied_{0.0f};
    bool hasApplied_ = false;
};
