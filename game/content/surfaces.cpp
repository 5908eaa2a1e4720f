#include "game/content/surfaces.h"

#include <array>
#include <string>

#include "engine/core/log.h"
#include "engine/physics/friction_preset.h"

namespace {

using namespace surface_tag;

// Sand takes the snow preset and gravel the generic one, not the engine's
// sand and gravel presets: the game only ever grips generic, ice or snow.
const Surface kOrdinary{"",   "SurfaceGeneric", SurfaceHint::None, SurfaceMud::Keep,
                        true, "grass",          {1, 1, 1, 1},      {0.42f, 0.55f, 0.32f, 1.0f}};

const std::array<Surface, 6> kSurfaces{{
    {kSand,
     "SurfaceSnow",
     SurfaceHint::Sand,
     SurfaceMud::Keep,
     true,
     "sand",
     {1, 1, 1, 1},
     {0.86f, 0.76f, 0.52f, 1.0f}},
    {kMud,
     "SurfaceIce",
     SurfaceHint::Mud,
     SurfaceMud::Apply,
     true,
     "mud",
     {1, 1, 1, 1},
     {0.36f, 0.27f, 0.18f, 1.0f}},
    {kWater,
     "SurfaceIce",
     SurfaceHint::Water,
     SurfaceMud::Clean,
     true,
     "water",
     {0.6f, 0.75f, 1.0f, 0.8f},
     {0.25f, 0.45f, 0.70f, 1.0f}},
    {kGravel,
     "SurfaceGeneric",
     SurfaceHint::None,
     SurfaceMud::Keep,
     true,
     "gravel",
     {1, 1, 1, 1},
     {0.55f, 0.55f, 0.53f, 1.0f}},
    // Challenge places: a marker post in the challenge's colour until the challenge arrives.
    {kWinch,
     "SurfaceGeneric",
     SurfaceHint::Winch,
     SurfaceMud::Keep,
     false,
     "",
     {1, 1, 1, 1},
     {0.95f, 0.6f, 0.1f, 1.0f}},
    {kTow,
     "SurfaceGeneric",
     SurfaceHint::Tow,
     SurfaceMud::Keep,
     false,
     "",
     {1, 1, 1, 1},
     {0.95f, 0.6f, 0.1f, 1.0f}},
}};

}  // namespace

std::span<const Surface> Surfaces() {
    return kSurfaces;
}

const Surface* FindSurface(std::string_view tag) {
    for (const Surface& s : kSurfaces)
        if (s.tag == tag) return &s;
    return nullptr;
}

const Surface& SurfaceFor(std::string_view tag) {
    const Surface* s = FindSurface(tag);
    return s ? *s : kOrdinary;
}

const eng::FrictionPreset& SurfaceFriction(std::string_view tag) {
    const Surface& s = SurfaceFor(tag);
    if (const eng::FrictionPreset* p = eng::FindFrictionPreset(s.preset)) return *p;
    // Only a typo in the table above gets here; the surface test catches it.
    eng::log::Error("surface '" + std::string(s.tag) + "': no friction preset '" + std::string(s.preset) +
                    "'");
    return eng::DefaultFrictionPreset();
}
