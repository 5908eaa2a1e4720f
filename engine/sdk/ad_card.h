#pragma once

#include <glm/vec2.hpp>

#include "engine/render/canvas2d.h"
#include "engine/sdk/ad_network.h"

namespace eng {
class Overlay;
class Touches;
}  // namespace eng

namespace eng::sdk {

// The stand-in's full-screen ad: an "Advertisement" card with a countdown,
// and a close button once the ad has played its length. The backdrop fills
// the screen; the card and the button keep to the safe area.
void DrawAdCard(Overlay& overlay, const AdNetwork::Showing& ad);
// The close button in overlay space (pixels, origin top-left, y down), in the
// top-right corner of the screen's safe area (`safe`, the same space).
Rect2D AdCloseButton(const Rect2D& safe);
// Taps while an ad covers the screen belong to the ad: a finger lifted on the
// close button closes it. Touch positions are pixels with y up.
void HandleAdTouches(AdNetwork& ads, const Touches& touches, glm::vec2 screen, const Rect2D& safe);

}  // namespace eng::sdk
