#pragma once

#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <vector>

namespace eng {

// A texture owned by the canvas; 0 is "none" (a plain white texel).
using TextureHandle = uint32_t;

// Screen rectangle in pixels, origin top-left, y down.
struct Rect2D {
    float x = 0, y = 0, w = 0, h = 0;
};

// The 2D drawing surface the UI draws on every frame. Quads queued during the
// frame are drawn in call order after the 3D scene, by the UI camera, then
// cleared. Headless it is a null canvas: the same calls, nothing drawn.
class Canvas2D {
  public:
    virtual ~Canvas2D() = default;

    // A texture from width * height RGBA8 pixels, rows top to bottom.
    // Returns 0 when the size is not positive or the pixels are too few.
    virtual TextureHandle CreateTexture(int width, int height, const uint8_t* rgba8) = 0;
    // Replaces the pixels of a texture of the same size (a glyph atlas that grows).
    virtual void UpdateTexture(TextureHandle texture, int width, int height, const uint8_t* rgba8) = 0;
    // A white texture with one byte of coverage per texel as its alpha (glyph
    // pages): a quarter of the memory of the same thing in RGBA8.
    virtual TextureHandle CreateCoverageTexture(int width, int height, const uint8_t* alpha8) {
        if (width <= 0 || height <= 0 || !alpha8) return 0;
        std::vector<uint8_t> rgba(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 255);
        for (size_t i = 0; i < rgba.size() / 4; ++i)
            rgba[i * 4 + 3] = alpha8[i];
        return CreateTexture(width, height, rgba.data());
    }
    // Replaces rows [firstRow, firstRow + rows) of it; `rows8` holds just
    // those rows, in the texture's own format (RGBA8, or a byte a texel for
    // a coverage texture). A glyph page that gained a few glyphs sends only
    // their rows.
    virtual void UpdateTextureRows(TextureHandle texture, int width, int height, const uint8_t* rows8,
                                   int firstRow, int rows) = 0;
    virtual void DestroyTexture(TextureHandle texture) = 0;

    // A quad: `rect` on screen, `uv` = {u0, v0, u1, v1} in the texture (v down),
    // tinted by `color` (RGBA 0..1, alpha multiplies the texture's alpha).
    virtual void DrawQuad(const Rect2D& rect, TextureHandle texture, const glm::vec4& uv,
                          const glm::vec4& color) = 0;
    void DrawRect(const Rect2D& rect, const glm::vec4& color) { DrawQuad(rect, 0, {0, 0, 1, 1}, color); }
    // The same quad turned about its centre by `radians`, counter-clockwise as
    // seen on the screen (a steering wheel under a finger); clipping cuts it
    // like any other quad.
    virtual void DrawQuadTurned(const Rect2D& rect, float radians, TextureHandle texture, const glm::vec4& uv,
                                const glm::vec4& color) = 0;

    // Clipping: quads after PushClip are cut to the rectangle (intersected with
    // the one already pushed) until the matching PopClip.
    virtual void PushClip(const Rect2D& rect) = 0;
    virtual void PopClip() = 0;

    // Drawable size in pixels (the window's; the settings' size headless).
    virtual glm::vec2 size() const = 0;

    // Quads queued this frame (tests); reset when the frame is drawn.
    virtual size_t queuedQuads() const = 0;

    // Moves on when the GL context was lost: every texture made before is
    // gone (its handle draws white, destroying it is harmless), and whoever
    // made one makes it again from the pixels it keeps.
    virtual uint64_t textureEpoch() const { return 0; }
};

}  // namespace eng
