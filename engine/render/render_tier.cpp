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

}  // namespace eng
