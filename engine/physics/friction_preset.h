#pragma once

#include <string>
#include <string_view>

namespace eng {

// How a tyre grips one kind of ground. Force rises with slip up to the peak,
// then falls to `slide` times the peak while sliding; `grip` scales it all.
struct FrictionPreset {
    std::string name;
    float grip = 1.0f;                 // friction coefficient at the peak
    float peakSlip = 0.12f;            // slip ratio of the longitudinal peak
    float peakSlipAngle = 8.0f;        // degrees, slip angle of the lateral peak
    float slide = 0.8f;                // fraction of the peak left when fully sliding
    float rollingResistance = 0.015f;  // fraction of the load that slows a rolling wheel

    // 0..1 of the peak force at a slip of x peaks (x = |slip| / peak).
    float Curve(float x) const;
};

// The built-in presets: "SurfaceGeneric", "SurfaceIce", "SurfaceSnow",
// "SurfaceGravel", "Surfacesand", "SurfaceTarmacDry", "SurfaceTarmacWet".
// Null for an unknown name.
const FrictionPreset* FindFrictionPreset(std::string_view name);
const FrictionPreset& DefaultFrictionPreset();  // SurfaceGeneric

}  // namespace eng
