#pragma once

#include <array>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <string_view>

#include "engine/render/canvas2d.h"
#include "engine/ui/sprite_atlas.h"

namespace eng {

class UiResources;
struct UiNode;

enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Middle, Bottom };
HAlign HAlignFrom(std::string_view name);
VAlign VAlignFrom(std::string_view name);

struct TextStyle {
    float fontSize = 32;  // reference pixels (screen pixels for the overlay)
    glm::vec4 color{1.0f};
    bool bold = false;
    HAlign align = HAlign::Center;
    VAlign verticalAlign = VAlign::Middle;
    bool wrap = false;
    bool shadow = false;
    float outline = 0.0f;  // rim width, in the same units as fontSize; 0 = none
    glm::vec4 outlineColor{0.0f, 0.0f, 0.0f, 0.85f};
};

// A rim is the shape drawn eight times in the rim's colour, offset by `r`
// along the axes and by `diagonal` along both: at the widths the HUD uses the
// gaps between the copies are under a pixel, so no fattened glyphs or
// pictures are needed. The rim fades with the face it surrounds.
std::array<glm::vec2, 8> RimOffsets(float r, float diagonal);
glm::vec4 RimColour(glm::vec4 rim, float faceAlpha);

// Turns widget drawing into canvas quads. Widgets speak in their own space
// (reference pixels, y up); the canvas wants screen pixels, y down. The
// canvas cannot turn quads, so a rotated widget draws unrotated about its
// centre.
// Shrinks the rectangle (min, size) to the largest one of `aspect` (width /
// height) centred inside it, for pictures that keep their proportions.
void FitAspect(glm::vec2& min, glm::vec2& size, float aspect);
// Where a sprite draws inside the rectangle (min, size): a picture that keeps
// its aspect is fitted, a nine-sliced frame always fills it.
void SpriteArea(const SpriteAtlas::Sprite& sprite, bool preserveAspect, glm::vec2& min, glm::vec2& size);

class Painter {
  public:
    Painter(Canvas2D& canvas, UiResources& resources, glm::vec2 screen)
        : canvas_(canvas), res_(resources), screen_(screen) {}

    Canvas2D& canvas() { return canvas_; }
    UiResources& resources() { return res_; }
    void SetScale(float scale) { scale_ = scale; }

    // A local rectangle of a node, on screen.
    Rect2D ToScreen(const UiNode& node, glm::vec2 min, glm::vec2 size) const;
    // The node's alpha and shade applied.
    static glm::vec4 Tinted(const UiNode& node, glm::vec4 color);
    // How far the node is turned on screen, radians counter-clockwise.
    static float Turn(const UiNode& node);

    void Fill(const UiNode& node, glm::vec2 min, glm::vec2 size, glm::vec4 color);
    // False when the atlas has no sprite of that name.
    bool DrawSprite(const UiNode& node, glm::vec2 min, glm::vec2 size, std::string_view name, glm::vec4 color,
                    bool preserveAspect = false, float fill = 1.0f);
    void DrawTexture(const UiNode& node, glm::vec2 min, glm::vec2 size, TextureHandle texture,
                     glm::vec4 color);
    void DrawText(const UiNode& node, glm::vec2 min, glm::vec2 size, std::string_view text,
                  const TextStyle& style);

    // Screen pixels, y down, for the overlay.
    void ScreenSprite(const Rect2D& rect, std::string_view name, glm::vec4 color);
    void ScreenText(const Rect2D& rect, std::string_view text, const TextStyle& style);

  private:
    void SpriteQuads(const Rect2D& r, std::string_view name, glm::vec4 color, float fill, float pixelScale,
                     float turn = 0.0f);

    Canvas2D& canvas_;
    UiResources& res_;
    glm::vec2 screen_;
    float scale_ = 1.0f;
};

}  // namespace eng
