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
// and a close button once the ad has played its length.
void DrawAdCard(Overlay& overlay, const AdNetwork::Showing& ad);
// The close button in overlay space (pixels, origin top-left, y down).
Rect2D AdCloseButton(glm::vec2 screen);
// Taps while an ad covers the screen belong to the ad: a finger lifted on the
// close button closes it. Touch positions are pixels with y up.
void HandleAdTouches(AdNetwork& ads, const Touches& touches, glm::vec2 screen);

}  // namespace eng::sdk
