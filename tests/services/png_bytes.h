#pragma once

#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

// PNG files for tests, written with zlib: real pictures, lying headers and
// bombs (a huge picture of one colour packs into a few hundred kilobytes).
namespace testpng {

inline void Be32(std::vector<uint8_t>& out, uint32_t v) {
    for (int s = 24; s >= 0; s -= 8)
        out.push_back(static_cast<uint8_t>(v >> s));
}

inline void Chunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data) {
    Be32(out, static_cast<uint32_t>(data.size()));
    const size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    Be32(out, static_cast<uint32_t>(crc32(0, out.data() + start, static_cast<uInt>(out.size() - start))));
}

inline std::vector<uint8_t> Header(uint32_t w, uint32_t h, uint8_t colorType = 6) {
    std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    std::vector<uint8_t> ihdr;
    Be32(ihdr, w);
    Be32(ihdr, h);
    ihdr.insert(ihdr.end(), {8, colorType, 0, 0, 0});
    Chunk(out, "IHDR", ihdr);
    return out;
}

// An RGBA picture of one colour; rows are deflated as they are made, so a
// bomb never exists unpacked here either.
inline std::vector<uint8_t> Solid(uint32_t w, uint32_t h, uint32_t rgba = 0x3366ccff) {
    std::vector<uint8_t> out = Header(w, h);
    z_stream z{};
    deflateInit(&z, 9);
    std::vector<uint8_t> row(1 + size_t(w) * 4), packed;
    row[0] = 0;
    for (uint32_t x = 0; x < w; ++x)
        for (int c = 0; c < 4; ++c)
            row[1 + x * 4 + c] = static_cast<uint8_t>(rgba >> (24 - 8 * c));
    uint8_t buffer[1 << 16];
    for (uint32_t y = 0; y <= h; ++y) {
        z.next_in = y < h ? row.data() : nullptr;
        z.avail_in = y < h ? static_cast<uInt>(row.size()) : 0;
        const int flush = y < h ? Z_NO_FLUSH : Z_FINISH;
        do {
            z.next_out = buffer;
            z.avail_out = sizeof buffer;
            deflate(&z, flush);
            packed.insert(packed.end(), buffer, buffer + (sizeof buffer - z.avail_out));
        } while (z.avail_out == 0);
    }
    deflateEnd(&z);
    Chunk(out, "IDAT", packed);
    Chunk(out, "IEND", {});
    return out;
}

inline std::string Text(const std::vector<uint8_t>& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

}  // namespace testpng
