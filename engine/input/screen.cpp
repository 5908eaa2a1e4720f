/*
 * Adds up the platform's and the configured screen insets and limits them so that at least half of
 * each side stays usable.
 */
#include "engine/input/screen.h"

#include <algorithm>
#include <cmath>

namespace eng {
namespace {

// Shrinks a pair of opposite insets in proportion until they leave half the side.
void Fit(float& a, float& b, float side) {
    // The finite test comes first so that NaN or infinity cannot reach the sum and the ratio
    // below.
    a = std::isfinite(a) ? std::max(a, 0.0f) : 0.0f;
    b = std::isfinite(b) ? std::max(b, 0.0f) : 0.0f;
    const float most = std::max(side, 0.0f) * 0.5f;
    // Also returns when both are 0, which keeps the division below from being 0 / 0.
    if (a + b <= most) return;
    // On a side of 100, insets of 60 and 40 get k = 50 / 100 and become 30 and 20.
    const float k = most / (a + b);
    a *= k;
    b *= k;
}

}  // namespace

SafeInsets ClampInsets(SafeInsets insets, glm::vec2 screen) {
    Fit(insets.left, insets.right, screen.x);
    Fit(insets.top, insets.bottom, screen.y);
    return insets;
}

SafeInsets Screen::insets() const {
    const SafeInsets& p = platformInsets;
    const SafeInsets& c = configuredInsets;
    return ClampInsets({p.left + c.left, p.right + c.right, p.top + c.top, p.bottom + c.bottom}, size());
}

glm::vec2 Screen::safeSize() const {
    const SafeInsets i = insets();
    return size() - glm::vec2(i.left + i.right, i.top + i.bottom);
}

}  // namespace eng
