#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

// RGBA8 pixels, rows top to bottom.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
};

// Textures drawn by code when the renderer starts, addressed by name:
//   ground:  "sand", "mud", "water", "ice", "gravel", "grass"
//   tyres:   "tyre_tread", "tyre_chains", "tyre_clean", "tyre_muddy"
//   body mud decals, clean to muddiest: "body_mud_0" .. "body_mud_3"
//   sky:     "clouds" (white with alpha, clear between the puffs)
//   helpers: "white", "checker"
const std::vector<std::string>& ProceduralTextureNames();
// A texture by number, so a frame never looks one up by name: 0 = none,
// n = ProceduralTextureNames()[n - 1], kUnknownTexture for a name not made.
using TextureId = uint16_t;
inline constexpr TextureId kUnknownTexture = 0xFFFF;
TextureId TextureIdOf(std::string_view name);
// Null for an unknown name. Made on first use, then kept.
const Image* ProceduralTexture(std::string_view name);
// Makes every texture not made yet, on all cores; the same pixels as one by one.
void MakeProceduralTextures();

}  // namespace eng
