#include "engine/core/noise.h"

#include <cmath>

namespace eng {

float LatticeValue(uint32_t seed, int x, int y) {
    uint32_t h =
        seed * 0x9e3779b1u ^ static_cast<uint32_t>(x) * 0x85ebca6bu ^ static_cast<uint32_t>(y) * 0xc2b2ae35u;
    // murmur3's finalizer: each input bit reaches every output bit.
    h ^= h >> 15;
    h *= 0x2c1b3c6du;
    h ^= h >> 12;
    h *= 0x297a2d39u;
    h ^= h >> 15;
    return static_cast<float>(h & 0xffffffu) / static_cast<float>(0xffffffu);
}

float ValueNoise(uint32_t seed, float x, float y, int period) {
    const float fx = std::floor(x), fy = std::floor(y);
    const int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
    auto at = [&](int i, int j) {
        if (period > 0) {
            i = ((i % period) + period) % period;
            j = ((j % period) + period) % period;
        }
        return LatticeValue(seed, i, j);
    };
    float tx = x - fx, ty = y - fy;
    tx = tx * tx * (3.0f - 2.0f * tx);
    ty = ty * ty * (3.0f - 2.0f * ty);
    const float a = at(ix, iy), b = at(ix + 1, iy);
    const float c = at(ix, iy + 1), d = at(ix + 1, iy + 1);
    const float near = a + (b - a) * tx;
    return near + ((c + (d - c) * tx) - near) * ty;
}

}  // namespace eng
