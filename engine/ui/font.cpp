/*
 * Reads a font file through stb_truetype and turns UTF-8 text into measured, wrapped lines.
 * LayOutText splits at newlines and hands each paragraph to WrapParagraph, which tries out lines
 * with MeasureWidth; that in turn decodes with NextCodepoint and sums Advance and Kerning. Until a
 * Load succeeds the metrics come from fixed fractions of the pixel size, kerning is zero and
 * bitmaps are empty.
 */
#include "engine/ui/font.h"

#include <stb/stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <fstream>

namespace eng {

struct Font::Impl {
    // stb_truetype keeps a pointer into these bytes, not a copy, so they must outlive `info` and
    // stay unresized after stbtt_InitFont.
    std::vector<unsigned char> data;
    stbtt_fontinfo info{};
    // In unscaled font units; multiply by Scale(px) to get pixels.
    int ascent = 0, descent = 0, lineGap = 0;
    float Scale(float px) const { return stbtt_ScaleForMappingEmToPixels(&info, px); }
};

// Defined here, where Impl is complete, because unique_ptr needs the full type to delete it.
Font::Font() = default;
Font::~Font() = default;

bool Font::Load(const std::string& path) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return false;
    // Filled on the side and moved into impl_ as the last step, so a failed Load leaves the font
    // as it was.
    auto impl = std::make_unique<Impl>();
    // One read of the whole file: a byte-by-byte stream copy of two faces was
    // a measurable part of a cold start.
    const std::streamsize size = in.tellg();
    if (size <= 0) return false;
    impl->data.resize(static_cast<size_t>(size));
    in.seekg(0);
    if (!in.read(reinterpret_cast<char*>(impl->data.data()), size)) return false;
    // Index 0 takes the first face of a collection, or the sole face of a plain font file; a
    // negative offset means the data is not a font.
    const int offset = stbtt_GetFontOffsetForIndex(impl->data.data(), 0);
    if (offset < 0 || !stbtt_InitFont(&impl->info, impl->data.data(), offset)) return false;
    stbtt_GetFontVMetrics(&impl->info, &impl->ascent, &impl->descent, &impl->lineGap);
    impl_ = std::move(impl);
    return true;
}

bool Font::loaded() const {
    return impl_ != nullptr;
}

float Font::Ascent(float px) const {
    return impl_ ? impl_->ascent * impl_->Scale(px) : px * 0.8f;
}

float Font::Descent(float px) const {
    return impl_ ? impl_->descent * impl_->Scale(px) : -px * 0.2f;
}

float Font::LineHeight(float px) const {
    return impl_ ? (impl_->ascent - impl_->descent + impl_->lineGap) * impl_->Scale(px) : px * 1.2f;
}

float Font::Advance(uint32_t codepoint, float px) const {
    // Without a font file, text still measures (as a fixed-pitch face would),
    // so layout stays testable and stable.
    if (!impl_) return px * 0.55f;
    int advance = 0, bearing = 0;
    stbtt_GetCodepointHMetrics(&impl_->info, static_cast<int>(codepoint), &advance, &bearing);
    return advance * impl_->Scale(px);
}

float Font::Kerning(uint32_t left, uint32_t right, float px) const {
    if (!impl_) return 0.0f;
    return stbtt_GetCodepointKernAdvance(&impl_->info, static_cast<int>(left), static_cast<int>(right)) *
           impl_->Scale(px);
}

Font::Bitmap Font::Rasterize(uint32_t codepoint, float px) const {
    Bitmap b;
    if (!impl_) return b;
    const float s = impl_->Scale(px);
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetCodepointBitmapBox(&impl_->info, static_cast<int>(codepoint), s, s, &x0, &y0, &x1, &y1);
    b.width = x1 - x0;
    b.height = y1 - y0;
    b.x0 = x0;
    b.y0 = y0;
    // A glyph without ink has an empty box; the reset also clears the offsets copied above.
    if (b.width <= 0 || b.height <= 0) return b = Bitmap{}, b;
    b.pixels.resize(static_cast<size_t>(b.width) * static_cast<size_t>(b.height));
    stbtt_MakeCodepointBitmap(&impl_->info, b.pixels.data(), b.width, b.height, b.width, s, s,
                              static_cast<int>(codepoint));
    return b;
}

// `i` must be below text.size(), as the first byte is read unchecked. The lead byte gives the
// count of continuation bytes, each adding six bits: C3 A9 starts with 0x03, and (0x03 << 6) |
// 0x29 makes 0xE9.
uint32_t NextCodepoint(std::string_view text, size_t& i) {
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char c = byte(i);
    int extra = 0;
    uint32_t cp = 0;
    if (c < 0x80) {
        ++i;
        return c;
    } else if ((c & 0xE0) == 0xC0) {
        extra = 1;
        cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
        extra = 2;
        cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
        extra = 3;
        cp = c & 0x07;
    } else {
        ++i;
        return 0xFFFD;
    }
    // The last continuation byte would lie past the end: a two-byte lead at index 4 of a 5-byte
    // text fails, since 4 + 1 >= 5.
    if (i + static_cast<size_t>(extra) >= text.size()) {
        ++i;
        return 0xFFFD;
    }
    for (int k = 1; k <= extra; ++k) {
        const unsigned char cc = byte(i + static_cast<size_t>(k));
        if ((cc & 0xC0) != 0x80) {
            // Skipping the lead byte alone lets a valid character right behind it still decode.
            ++i;
            return 0xFFFD;
        }
        cp = (cp << 6) | (cc & 0x3F);
    }
    i += static_cast<size_t>(extra) + 1;
    return cp;
}

float MeasureWidth(const Font& font, std::string_view text, float px) {
    float w = 0.0f;
    uint32_t prev = 0;
    for (size_t i = 0; i < text.size();) {
        const uint32_t cp = NextCodepoint(text, i);
        // Zero stands for no left neighbour, so the first character gets no kerning.
        if (prev) w += font.Kerning(prev, cp, px);
        w += font.Advance(cp, px);
        prev = cp;
    }
    return w;
}

namespace {

// Greedy wrapping of one paragraph (no '\n' inside).
void WrapParagraph(const Font& font, std::string_view para, float px, float maxWidth, TextLayout& out) {
    // An empty paragraph also ends here, so a blank line still counts towards the height.
    if (maxWidth <= 0.0f || MeasureWidth(font, para, px) <= maxWidth) {
        out.lines.push_back({std::string(para), MeasureWidth(font, para, px)});
        return;
    }
    std::string line;
    size_t i = 0;
    while (i < para.size()) {
        size_t end = para.find(' ', i);
        if (end == std::string_view::npos) end = para.size();
        std::string_view word = para.substr(i, end - i);
        // Repeated spaces give empty words, which keep the gap inside a line but vanish at the
        // start of a wrapped one.
        const std::string candidate = line.empty() ? std::string(word) : line + " " + std::string(word);
        if (MeasureWidth(font, candidate, px) <= maxWidth || (line.empty() && word.empty())) {
            line = candidate;
        } else if (!line.empty()) {
            out.lines.push_back({line, MeasureWidth(font, line, px)});
            line.clear();
            // `i` has not moved, so the same word comes round again with an empty line and then
            // either fits or is broken up.
            continue;  // the word starts the next line
        } else {
            // One word wider than the box: break it between letters.
            std::string part;
            for (size_t k = 0; k < word.size();) {
                const size_t at = k;
                NextCodepoint(word, k);
                const std::string next = part + std::string(word.substr(at, k - at));
                // A piece takes at least one character even when that alone is too wide; otherwise
                // a tiny maxWidth would push empty lines.
                if (!part.empty() && MeasureWidth(font, next, px) > maxWidth) {
                    out.lines.push_back({part, MeasureWidth(font, part, px)});
                    part = std::string(word.substr(at, k - at));
                } else {
                    part = next;
                }
            }
            // The tail stays open, so the next word can still join it.
            line = part;
        }
        i = end + 1;
    }
    if (!line.empty()) out.lines.push_back({line, MeasureWidth(font, line, px)});
}

}  // namespace

TextLayout LayOutText(const Font& font, std::string_view text, float px, float maxWidth) {
    TextLayout out;
    out.lineHeight = font.LineHeight(px);
    size_t start = 0;
    while (true) {
        const size_t nl = text.find('\n', start);
        WrapParagraph(font,
                      text.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start),
                      px, maxWidth, out);
        // The check follows the wrap, so empty text gives one line and "a\n" gives two, the second
        // empty.
        if (nl == std::string_view::npos) break;
        start = nl + 1;
    }
    for (const auto& l : out.lines)
        out.width = std::max(out.width, l.width);
    out.height = out.lineHeight * static_cast<float>(out.lines.size());
    return out;
}

}  // namespace eng
