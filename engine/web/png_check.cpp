#include "engine/web/png_check.h"

#include <stb/stb_image.h>

#include <cstring>

namespace eng::web {
namespace {

uint32_t Be32(const uint8_t* p) {
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

bool DepthFits(uint8_t colorType, uint8_t depth) {
    switch (colorType) {
        case 0:
            return depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16;
        case 3:
            return depth == 1 || depth == 2 || depth == 4 || depth == 8;
        case 2:
        case 4:
        case 6:
            return depth == 8 || depth == 16;
        default:
            return false;
    }
}

}  // namespace

std::optional<PngHeader> ReadPngHeader(const std::vector<uint8_t>& bytes) {
    static constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // Signature, then the IHDR chunk: length 13, type, 13 bytes, CRC.
    if (bytes.size() < 8 + 8 + 13 + 4 || std::memcmp(bytes.data(), kSignature, 8) != 0) return std::nullopt;
    const uint8_t* chunk = bytes.data() + 8;
    if (Be32(chunk) != 13 || std::memcmp(chunk + 4, "IHDR", 4) != 0) return std::nullopt;
    PngHeader h;
    h.width = Be32(chunk + 8);
    h.height = Be32(chunk + 12);
    h.bitDepth = chunk[16];
    h.colorType = chunk[17];
    h.interlace = chunk[20];
    if (h.width == 0 || h.height == 0 || !DepthFits(h.colorType, h.bitDepth) || chunk[18] != 0 ||
        chunk[19] != 0 || h.interlace > 1)
        return std::nullopt;
    return h;
}

std::optional<Image> DecodePng(const std::vector<uint8_t>& bytes, int maxSide, std::string& error) {
    const auto header = ReadPngHeader(bytes);
    if (!header) return error = "not a PNG picture", std::nullopt;
    if (header->width > static_cast<uint32_t>(maxSide) || header->height > static_cast<uint32_t>(maxSide))
        return error = "picture of " + std::to_string(header->width) + "x" + std::to_string(header->height) +
                       " is larger than " + std::to_string(maxSide) + "x" + std::to_string(maxSide),
               std::nullopt;
    int w = 0, h = 0, channels = 0;
    stbi_uc* pixels =
        stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &channels, 4);
    if (!pixels)
        return error = std::string("picture does not decode: ") + stbi_failure_reason(), std::nullopt;
    Image image;
    if (w == static_cast<int>(header->width) && h == static_cast<int>(header->height)) {
        image.width = w;
        image.height = h;
        image.rgba.assign(pixels, pixels + size_t(w) * size_t(h) * 4);
    }
    stbi_image_free(pixels);
    if (image.rgba.empty())
        return error = "picture decodes to another size than its header says", std::nullopt;
    return image;
}

}  // namespace eng::web
