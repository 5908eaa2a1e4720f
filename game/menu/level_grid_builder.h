#pragma once

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/core/component.h"

namespace eng {
class Registry;
}

// Builds the level grid under its object (the page strip) when it wakes: one
// container per page, side by side `pageWidth` apart, each holding a row of
// level buttons with a caption, a lock overlay and a video badge.
class LevelGridBuilder : public eng::Component {
  public:
    int pages = 8;
    int perPage = 4;
    float pageWidth = 850.0f;
    glm::vec2 buttonSize{190.0f, 190.0f};
    float spacing = 210.0f;
    glm::vec4 buttonColor{0.96f, 0.62f, 0.14f, 1.0f};

    void Awake() override;

    static void Register(eng::Registry& registry);

  private:
    void Button(eng::GameObject& page, int slot);
};
