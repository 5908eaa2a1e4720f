#pragma once

#include <glm/vec2.hpp>

namespace eng {

// The drawable surface in pixels: the window's drawable size, or the
// configured window size in a headless run. The UI lays out against it and
// touches arrive in its pixels.
struct Screen {
    int width = 1280;
    int height = 720;
    // Pixels per inch of the display; 0 when unknown (a desktop window that
    // does not say, a headless run without "window.dpi").
    float dpi = 0.0f;

    glm::vec2 size() const { return {static_cast<float>(width), static_cast<float>(height)}; }
    // Normalised (0..1, origin bottom-left) to pixels.
    glm::vec2 FromNormalized(glm::vec2 n) const { return n * size(); }
};

}  // namespace eng
