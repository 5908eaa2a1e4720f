/*
 * Update keeps a moving average of the unscaled frame time, and OnOverlay prints it over a dark
 * box.
 */
#include "engine/ui/fps_overlay.h"

#include <cstdio>

#include "engine/core/world.h"
#include "engine/ui/overlay.h"

namespace eng {

void FpsOverlay::Update() {
    const float dt = static_cast<float>(world().time().unscaledDeltaTime());
    // The first frame seeds the average; later ones move it a tenth of the way, so a 10 ms frame
    // after 20 ms gives 19 ms.
    smoothed_ = smoothed_ <= 0.0f ? dt : smoothed_ + (dt - smoothed_) * 0.1f;
}

void FpsOverlay::OnOverlay() {
    Overlay* overlay = world().service<Overlay>();
    // A zero average would divide by zero below.
    if (!overlay || !overlay->drawing() || smoothed_ <= 0.0f) return;
    const glm::vec2 screen = overlay->screenSize();
    const float size =
        fontSize > 0 ? static_cast<float>(fontSize) : static_cast<float>(static_cast<int>(screen.y) / 25);
    char text[64];
    std::snprintf(text, sizeof text, "%.1f ms (%.0f fps)", smoothed_ * 1000.0f, 1.0f / smoothed_);
    const Rect2D& safe = overlay->safeArea();
    overlay->Box({safe.x, safe.y, size * 9.0f, size * 1.3f}, {0, 0, 0, 0.45f});
    overlay->Label({safe.x + size * 0.3f, safe.y + size * 0.1f, safe.w, size * 1.2f}, text, size);
}

}  // namespace eng
