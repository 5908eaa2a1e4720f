#pragma once

#include <cstdint>

namespace eng {

// A value in [0, 1] for each point of the integer lattice: the same for the
// same seed and point on every machine.
float LatticeValue(uint32_t seed, int x, int y);

// Value noise in [0, 1]: the lattice values around (x, y) blended with a
// smoothstep, so it has no creases. A period above zero wraps the lattice every
// `period` cells, so a texture made of it tiles.
float ValueNoise(uint32_t seed, float x, float y, int period = 0);

}  // namespace eng
