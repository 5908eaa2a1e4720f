#pragma once

namespace eng {

// The GPU quality the renderer draws at. High is what a desktop and a recent
// phone afford; Low trades shadows, draw distance and resolution for frame
// time on a weaker GPU. One per process: the settings window switches it.
enum class RenderTier { Low, High };

void SetRenderTier(RenderTier tier);
RenderTier CurrentRenderTier();

// What a tier costs the GPU. Read every frame, so a switch applies from the
// next frame on.
struct RenderTierLook {
    int shadowMapSize = 2048;    // texels along a side of the sun's depth map
    int shadowTaps = 9;          // depth comparisons per shaded pixel (1 or 9)
    float distanceScale = 1.0f;  // fog start and end, and how far things are drawn
    float renderScale = 1.0f;    // the 3D view's resolution against the screen's
    bool cullBeyondFog = false;  // drop what the fog hides whole
};
RenderTierLook LookOf(RenderTier tier);

}  // namespace eng
