/*
 * Passes overlay drawing on to the painter that Begin stored, in screen pixels; after End that
 * pointer is null and each drawing call returns without doing anything until the next Begin.
 */
#include "engine/ui/overlay.h"

namespace eng {

void Overlay::Box(const Rect2D& rect, glm::vec4 color) {
    if (painter_) painter_->canvas().DrawRect(rect, color);
}

void Overlay::Sprite(const Rect2D& rect, std::string_view sprite, glm::vec4 color) {
    if (painter_) painter_->ScreenSprite(rect, sprite, color);
}

void Overlay::Label(const Rect2D& rect, std::string_view text, float fontSize, glm::vec4 color, HAlign align,
                    VAlign verticalAlign) {
    if (!painter_) return;
    TextStyle s;
    s.fontSize = fontSize;
    s.color = color;
    s.align = align;
    s.verticalAlign = verticalAlign;
    painter_->ScreenText(rect, text, s);
}

}  // namespace eng
