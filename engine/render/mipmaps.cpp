/*
 * Shrinks an RGBA image by one mipmap level. A whole chain comes from feeding each result back in,
 * and the caller decides when to stop, since a 1x1 image halves to 1x1 again.
 */
#include "engine/render/mipmaps.h"

#include <algorithm>

namespace eng {

Image HalveImage(const Image& image) {
    Image out;
    out.width = std::max(1, image.width / 2);
    out.height = std::max(1, image.height / 2);
    out.rgba.resize(static_cast<size_t>(out.width) * static_cast<size_t>(out.height) * 4);
    // An image without texels yields one texel of zeros; the clamps below need at least one row
    // and column.
    if (image.width <= 0 || image.height <= 0) return out;
    const auto at = [&](int x, int y, int c) {
        return static_cast<unsigned>(
            image.rgba[(static_cast<size_t>(y) * static_cast<size_t>(image.width) + static_cast<size_t>(x)) *
                           4 +
                       static_cast<size_t>(c)]);
    };
    for (int y = 0; y < out.height; ++y) {
        // The clamp matters for a side of 1, where both indices become 0.
        const int y0 = std::min(2 * y, image.height - 1), y1 = std::min(2 * y + 1, image.height - 1);
        for (int x = 0; x < out.width; ++x) {
            const int x0 = std::min(2 * x, image.width - 1), x1 = std::min(2 * x + 1, image.width - 1);
            uint8_t* texel =
                &out.rgba[(static_cast<size_t>(y) * static_cast<size_t>(out.width) + static_cast<size_t>(x)) *
                          4];
            // Adding 2 before dividing rounds to nearest: 0, 0, 1, 1 gives (2 + 2) / 4 = 1.
            for (int c = 0; c < 4; ++c)
                texel[c] = static_cast<uint8_t>(
                    (at(x0, y0, c) + at(x1, y0, c) + at(x0, y1, c) + at(x1, y1, c) + 2) / 4);
        }
    }
    return out;
}

}  // namespace eng
