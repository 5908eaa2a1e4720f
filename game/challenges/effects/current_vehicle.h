#pragma once

#include "engine/core/game_object.h"

namespace eng {
class World;
}

// The player's truck as the surface selector (tag "groundchange") holds it,
// read through the registry so the effects need nothing of the ground code
// but its field. Before a surface selector takes it, the truck the car
// loader placed: the same truck, handed over a moment earlier.
eng::ObjectRef SurfaceSelectorVehicle(const eng::World& world);
