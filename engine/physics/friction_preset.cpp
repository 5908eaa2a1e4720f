#include "engine/physics/friction_preset.h"

#include <algorithm>
#include <array>

namespace eng {

float FrictionPreset::Curve(float x) const {
    if (x <= 0.0f) return 0.0f;
    if (x <= 1.0f) return x * (2.0f - x);  // rises steeply, flat at the peak
    // Past the peak the tyre slides: grip falls to `slide` over two more peaks of slip.
    const float t = std::min((x - 1.0f) * 0.5f, 1.0f);
    return 1.0f - (1.0f - slide) * t * (2.0f - t);
}

namespace {

// Clearly apart, so the ground is felt: ice barely grips, snow and sand are
// soft, gravel loose, tarmac and ordinary ground hold well.
const std::array<FrictionPreset, 7>& Presets() {
    static const std::array<FrictionPreset, 7> presets{{
        {"SurfaceGeneric", 1.00f, 0.12f, 8.0f, 0.80f, 0.015f},
        {"SurfaceIce", 0.28f, 0.10f, 6.0f, 0.70f, 0.010f},
        {"SurfaceSnow", 0.35f, 0.20f, 10.0f, 0.80f, 0.030f},
        {"SurfaceGravel", 0.60f, 0.18f, 10.0f, 0.85f, 0.025f},
        {"Surfacesand", 0.50f, 0.30f, 12.0f, 0.90f, 0.060f},
        {"SurfaceTarmacDry", 1.05f, 0.10f, 7.0f, 0.85f, 0.012f},
        {"SurfaceTarmacWet", 0.70f, 0.10f, 7.0f, 0.70f, 0.012f},
    }};
    return presets;
}

}  // namespace

const FrictionPreset* FindFrictionPreset(std::string_view name) {
    for (const auto& p : Presets())
        if (p.name == name) return &p;
    return nullptr;
}

const FrictionPreset& DefaultFrictionPreset() {
    return Presets()[0];
}

}  // namespace eng
