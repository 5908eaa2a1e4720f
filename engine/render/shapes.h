#pragma once

#include <memory>
#include <string_view>

#include "engine/render/mesh.h"

namespace eng {

// The built-in low-poly shapes of MeshRenderer, unit sized (1 m extents,
// centred), flat shaded. Shared and never changed: copy one before editing.
std::shared_ptr<Mesh> BuiltinMesh(std::string_view name);

// Generators behind them, for builders that want other proportions.
Mesh MakeBox();
Mesh MakePlane(int cells = 1);
// A unit plane in XZ seen from below, with normals up (clouds, a canopy).
Mesh MakeCeiling();
Mesh MakeCylinder(int segments = 16);
Mesh MakeCone(int segments = 16);
Mesh MakeSphere(int segments = 16, int rings = 10);
Mesh MakeCapsule(int segments = 16, int rings = 8);
// A tyre around a hub, axle along X. Vertex colours make the hub and rim
// light grey and leave the tyre white: its rubber comes from the tyre
// textures ("tyre_clean" when none is set), so mud can lighten it.
Mesh MakeWheel(int segments = 20);

// Where the wheel's parts lie along v (0 and 1 at the hub centres), for the
// tyre textures: hub and rim below kWheelTyreV (and above 1 - it), the
// tread between kWheelTreadV and 1 - kWheelTreadV, sidewalls between.
inline constexpr float kWheelTyreV = 0.174f;
inline constexpr float kWheelTreadV = 0.302f;

}  // namespace eng
