#include "engine/render/render_tier.h"

namespace eng {

namespace {
RenderTier g_tier = RenderTier::High;
}

void SetRenderTier(RenderTier tier) {
    g_tier = tier;
}

RenderTier CurrentRenderTier() {
    return g_tier;
}

RenderTierLook LookOf(RenderTier tier) {
    RenderTierLook look;
    if (tier == RenderTier::Low) {
        // A quarter of the shadow map's memory and fill, one tap instead of a
        // soft 3x3, the far hills left to the fog, and about half the pixels.
        look.shadowMapSize = 1024;
        look.shadowTaps = 1;
        look.distanceScale = 0.6f;
        look.renderScale = 0.7f;
        look.cullBeyondFog = true;
    }
    return look;
}

}  // namespace eng
