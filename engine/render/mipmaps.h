#pragma once

#include "engine/render/textures.h"

namespace eng {

// The next mipmap level of `image`: half the size (never under 1), each texel
// the rounded mean of the 2x2 texels under it (the last row or column repeats
// on an odd size). Made on the CPU because a software GL driver compiles a
// shader to generate each texture's mipmaps, which costs more at start than
// the filtering itself.
Image HalveImage(const Image& image);

}  // namespace eng
