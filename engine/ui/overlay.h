#pragma once

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <string_view>

#include "engine/render/canvas2d.h"
#include "engine/ui/painter.h"

namespace eng {

// Immediate-mode drawing for components' OnOverlay step (read-outs such as a
// frame-rate label): screen pixels, origin top-left, y down, drawn over all
// other UI. Calls outside the overlay pass (or in a run that draws nothing)
// are ignored.
class Overlay {
  public:
    void Box(const Rect2D& rect, glm::vec4 color);
    void Sprite(const Rect2D& rect, std::string_view sprite, glm::vec4 color = glm::vec4(1.0f));
    void Label(const Rect2D& rect, std::string_view text, float fontSize, glm::vec4 color = glm::vec4(1.0f),
               HAlign align = HAlign::Left, VAlign verticalAlign = VAlign::Top);
    glm::vec2 screenSize() const { return screen_; }
    // The part of the screen clear of cut-outs and rounded corners: read-outs
    // and buttons go inside it, full-screen backgrounds need not.
    const Rect2D& safeArea() const { return safe_; }
    bool drawing() const { return painter_ != nullptr; }

    // The UI system opens and closes the pass.
    void Begin(Painter* painter, glm::vec2 screen, const Rect2D& safe) {
        painter_ = painter;
        screen_ = screen;
        safe_ = safe;
    }
    void End() { painter_ = nullptr; }

  private:
    Painter* painter_ = nullptr;
    glm::vec2 screen_{0.0f};
    Rect2D safe_;
};

}  // namespace eng
