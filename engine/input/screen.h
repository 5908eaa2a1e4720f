#pragma once

#include <glm/vec2.hpp>

namespace eng {

// Edges of the screen that a display cut-out or a rounded corner hides, in
// pixels from each side. Backgrounds and the 3D view still draw there; what
// a player must read or tap stays out of it.
struct SafeInsets {
    float left = 0, right = 0, top = 0, bottom = 0;
};

// The drawable surface in pixels: the window's drawable size, or the
// configured window size in a headless run. The UI lays out against it and
// touches arrive in its pixels.
struct Screen {
    int width = 1280;
    int height = 720;
    // Pixels per inch of the display; 0 when unknown (a desktop window that
    // does not say, a headless run without "window.dpi").
    float dpi = 0.0f;
    // What the platform reports hidden (none where it cannot tell), and what
    // the settings add to it ("ui.safeArea").
    SafeInsets platformInsets{};
    SafeInsets configuredInsets{};

    glm::vec2 size() const { return {static_cast<float>(width), static_cast<float>(height)}; }
    // Normalised (0..1, origin bottom-left) to pixels.
    glm::vec2 FromNormalized(glm::vec2 n) const { return n * size(); }
    // Both insets together, kept sane for this screen (see ClampInsets).
    SafeInsets insets() const;
    // The screen less its insets, in pixels.
    glm::vec2 safeSize() const;
};

// Insets no side of which is negative and which leave at least half the
// screen each way: a setting or a platform value gone wrong must not push
// the whole interface off the screen.
SafeInsets ClampInsets(SafeInsets insets, glm::vec2 screen);

}  // namespace eng
