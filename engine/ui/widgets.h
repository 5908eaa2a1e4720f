#pragma once

#include <glm/vec4.hpp>
#include <string>

#include "engine/core/component.h"
#include "engine/data/binding.h"

namespace eng {

class Registry;

// The first widgets: enough for loading overlays and simple screens. They hold
// what a renderer draws; headless runs keep the same objects and draw nothing.

// A horizontal bar filled to `value` (0..1).
class ProgressBar : public Component {
  public:
    float value = 0.0f;  // fill, 0..1
    glm::vec4 color{0.95f, 0.65f, 0.15f, 1.0f};
    glm::vec4 background{0.1f, 0.1f, 0.12f, 0.8f};
};

class Label : public Component {
  public:
    std::string text;
    int fontSize = 32;  // pixels at the reference resolution
    glm::vec4 color{1.0f};
};

// A rectangle whose alpha fades everything drawn under it.
class Panel : public Component {
  public:
    float alpha = 1.0f;
    glm::vec4 color{0.0f, 0.0f, 0.0f, 0.6f};
};

// Calls its bindings when clicked (a finger or the mouse released over it, or
// a scripted Click).
class Button : public Component {
  public:
    Bindings onClick;
    bool interactable = true;
    void Click();
};

void RegisterUiTypes(Registry& registry);

}  // namespace eng
