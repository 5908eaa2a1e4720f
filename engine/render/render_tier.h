#pragma once

namespace eng {

// The GPU quality the renderer draws at. High is what a desktop and a recent
// phone afford; Low trades shadows, draw distance and resolution for frame
// time on a weaker GPU. One per process: the settings window switches it.
enum class RenderTier { Low, High };

void SetRenderTier(RenderTier tier);
RenderTier CurrentRenderTier();

}  // namespace eng
