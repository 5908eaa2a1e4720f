#include "engine/web/png_check.h"

#include <stb/stb_image.h>
#include <zlib.h>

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

int Channels(uint8_t colorType) {
    switch (colorType) {
        case 2:
            return 3;
        case 4:
            return 2;
        case 6:
            return 4;
        default:
            return 1;
    }
}

// Whether the picture's compressed data unpacks to no more than its header
// allows. Counted in a small buffer before any decoder sees it, so a few
// hundred kilobytes that would unpack to gigabytes never take the memory.
bool InflatesWithin(const std::vector<uint8_t>& bytes, const PngHeader& h) {
    const uint64_t row = (uint64_t(h.width) * Channels(h.colorType) * h.bitDepth + 7) / 8;
    // Interlaced pictures carry a filter byte per row of each of 7 passes.
    const uint64_t limit = uint64_t(h.height) * (row + 1) + 8 * uint64_t(h.height) + 1024;
    z_stream z{};
    if (inflateInit(&z) != Z_OK) return false;
    uint8_t scratch[1 << 15];
    uint64_t total = 0;
    bool ok = true, ended = false;
    for (size_t at = 8; ok && !ended && at + 12 <= bytes.size();) {
        const uint32_t length = Be32(bytes.data() + at);
        if (length > bytes.size() - at - 12) break;  // truncated: the decoder refuses it
        const uint8_t* type = bytes.data() + at + 4;
        if (std::memcmp(type, "IDAT", 4) == 0) {
            z.next_in = const_cast<uint8_t*>(bytes.data() + at + 8);
            z.avail_in = length;
            while (ok && z.avail_in > 0 && !ended) {
                z.next_out = scratch;
                z.avail_out = sizeof scratch;
                const int r = inflate(&z, Z_NO_FLUSH);
                total += sizeof scratch - z.avail_out;
                if (total > limit) ok = false;
                if (r == Z_STREAM_END)
                    ended = true;
                else if (r != Z_OK && r != Z_BUF_ERROR)
                    ok = false;
                else if (r == Z_BUF_ERROR && z.avail_out != 0)
                    break;
            }
        }
        at += 12 + size_t(length);
    }
    inflateEnd(&z);
    return ok;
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
    if (bytes.size() > (64u << 20)) return error = "picture file too large", std::nullopt;
    if (!InflatesWithin(bytes, *header)) return error = "picture data unpacks beyond its size", std::nullopt;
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
