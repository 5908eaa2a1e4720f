#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

// A TrueType font (stb_truetype) for measuring and rasterising text. Works
// without a canvas, so headless runs and tests measure text exactly as a
// windowed run draws it.
class Font {
  public:
    Font();
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // False (and the font stays empty) when the file is missing or not a font.
    bool Load(const std::string& path);
    bool loaded() const;

    // Metrics at a pixel height (the em size), in pixels.
    float Ascent(float px) const;
    float Descent(float px) const;  // negative, below the baseline
    float LineHeight(float px) const;
    float Advance(uint32_t codepoint, float px) const;
    float Kerning(uint32_t left, uint32_t right, float px) const;

    // An 8-bit coverage bitmap of one glyph; its offset from the pen position
    // (x right, y down from the baseline) in `x0`, `y0`. Empty for spaces.
    struct Bitmap {
        int width = 0, height = 0, x0 = 0, y0 = 0;
        std::vector<uint8_t> pixels;
    };
    Bitmap Rasterize(uint32_t codepoint, float px) const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// Decodes one UTF-8 code point at `i` and advances past it; a broken byte
// reads as U+FFFD and skips one byte.
uint32_t NextCodepoint(std::string_view text, size_t& i);

struct TextLine {
    std::string text;
    float width = 0.0f;  // pixels
};

struct TextLayout {
    std::vector<TextLine> lines;
    float width = 0.0f;   // widest line
    float height = 0.0f;  // lines × line height
    float lineHeight = 0.0f;
};

// Lines of `text` at `px`: split at '\n', and with `maxWidth` > 0 wrapped at
// spaces so no line is wider (a single word wider than that gets a line of
// its own and is broken between letters).
TextLayout LayOutText(const Font& font, std::string_view text, float px, float maxWidth = 0.0f);
float MeasureWidth(const Font& font, std::string_view text, float px);

}  // namespace eng
