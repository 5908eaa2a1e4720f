#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace eng::web {

struct PngHeader {
    uint32_t width = 0, height = 0;
    uint8_t bitDepth = 0, colorType = 0, interlace = 0;
};

// The signature and the IHDR chunk, read without decoding anything.
std::optional<PngHeader> ReadPngHeader(const std::vector<uint8_t>& bytes);

struct Image {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;  // rows top to bottom
};

// Decodes a downloaded PNG only when its header is sane: a real PNG, at most
// `maxSide` pixels each way. A picture that does not decode, or decodes to
// another size than its header said, is refused with the reason.
std::optional<Image> DecodePng(const std::vector<uint8_t>& bytes, int maxSide, std::string& error);

}  // namespace eng::web
