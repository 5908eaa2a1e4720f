/*
 * Turns rectangles given in a node's space into quads in screen pixels. The node methods place the
 * rectangle with ToScreen and apply shade and alpha with Tinted, then go to the canvas directly or
 * through SpriteQuads and ScreenText, which the Screen calls reach without a node. The scale given
 * to SetScale multiplies positions, font sizes and nine-slice borders, so it has to match the
 * canvas before its nodes are drawn.
 */
#include "engine/ui/painter.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "engine/ui/font.h"
#include "engine/ui/node.h"
#include "engine/ui/ui_resources.h"

namespace eng {

void FitAspect(glm::vec2& min, glm::vec2& size, float aspect) {
    glm::vec2 fit = size;
    // A rectangle wider than the aspect loses width, any other loses height: 200 by 100 at aspect
    // 1 becomes 100 by 100, and min moves right by 50. The floor keeps a zero height from dividing
    // here; aspect itself must be above zero.
    if (size.x / std::max(size.y, 1e-6f) > aspect)
        fit.x = size.y * aspect;
    else
        fit.y = size.x / aspect;
    min += (size - fit) * 0.5f;
    size = fit;
}

void SpriteArea(const SpriteAtlas::Sprite& sprite, bool preserveAspect, glm::vec2& min, glm::vec2& size) {
    // A nine-sliced frame keeps its shape by its corners; fitting its square
    // source into a wide button would shrink the plate to a square under a
    // caption that no longer fits, so frames always fill their rectangle.
    if (preserveAspect && sprite.border <= 0 && sprite.w > 0 && sprite.h > 0)
        FitAspect(min, size, static_cast<float>(sprite.w) / static_cast<float>(sprite.h));
}

std::array<glm::vec2, 8> RimOffsets(float r, float diagonal) {
    const float d = diagonal;
    return {glm::vec2(-r, 0),  glm::vec2(r, 0),  glm::vec2(0, -r), glm::vec2(0, r),
            glm::vec2(-d, -d), glm::vec2(d, -d), glm::vec2(-d, d), glm::vec2(d, d)};
}

glm::vec4 RimColour(glm::vec4 rim, float faceAlpha) {
    return {rim.x, rim.y, rim.z, rim.w * faceAlpha};
}

HAlign HAlignFrom(std::string_view name) {
    // A name that is neither left nor right, the empty one included, means centre.
    return name == "left" ? HAlign::Left : name == "right" ? HAlign::Right : HAlign::Center;
}

VAlign VAlignFrom(std::string_view name) {
    return name == "top" ? VAlign::Top : name == "bottom" ? VAlign::Bottom : VAlign::Middle;
}

Rect2D Painter::ToScreen(const UiNode& node, glm::vec2 min, glm::vec2 size) const {
    // The centre goes through the whole map but the extent is scaled by the axis lengths alone, so
    // a turned node keeps its unturned size. The y flip needs the height too: on a 720 high screen
    // a centre 200 pixels up with height 40 gets its top at 720 - 200 - 20 = 500.
    const glm::vec2 axes = node.axisScale() * scale_;
    const glm::vec2 c = node.ToCanvas(min + size * 0.5f) * scale_;
    const glm::vec2 s = glm::abs(size * axes);
    return {c.x - s.x * 0.5f, screen_.y - c.y - s.y * 0.5f, s.x, s.y};
}

glm::vec4 Painter::Tinted(const UiNode& node, glm::vec4 color) {
    return {color.x * node.shade, color.y * node.shade, color.z * node.shade, color.w * node.alpha};
}

float Painter::Turn(const UiNode& node) {
    // The canvas is y up like the node's own space, so the x axis's image
    // gives the counter-clockwise turn the screen shows.
    const glm::vec2 x{node.toCanvas[0][0], node.toCanvas[0][1]};
    const float a = std::atan2(x.y, x.x);
    // Rounding noise snaps to exactly 0, which SpriteQuads compares against to pick the plain
    // quad.
    return std::fabs(a) < 1e-5f ? 0.0f : a;
}

void Painter::Fill(const UiNode& node, glm::vec2 min, glm::vec2 size, glm::vec4 color) {
    const glm::vec4 c = Tinted(node, color);
    if (c.w <= 0.0f) return;
    canvas_.DrawRect(ToScreen(node, min, size), c);
}

void Painter::SpriteQuads(const Rect2D& r, std::string_view name, glm::vec4 color, float fill,
                          float pixelScale, float turn) {
    const SpriteAtlas& atlas = res_.atlas();
    const SpriteAtlas::Sprite* s = atlas.Find(name);
    if (!s || color.w <= 0.0f || r.w <= 0 || r.h <= 0) return;
    const TextureHandle tex = res_.AtlasTexture(canvas_);
    fill = std::clamp(fill, 0.0f, 1.0f);
    if (s->border <= 0) {
        const float w = r.w * fill;
        // The turn applies to a borderless sprite at full fill. A partial one draws upright, with
        // rectangle and texture cut by the same share, so the picture is revealed and not
        // squeezed: fill 0.5 of a 128 wide sprite takes 64 texels.
        if (turn != 0.0f && fill >= 1.0f) {
            canvas_.DrawQuadTurned(r, turn, tex, atlas.Uv(s->x, s->y, s->w, s->h), color);
            return;
        }
        canvas_.DrawQuad({r.x, r.y, w, r.h}, tex,
                         atlas.Uv(s->x, s->y, static_cast<int>(std::lround(s->w * fill)), s->h), color);
        return;
    }
    // Nine slices: corners keep their size (scaled with the UI, capped at half the rectangle).
    const float b = static_cast<float>(s->border);
    // The cap keeps opposite corners from overlapping: a border of 40 at pixelScale 0.5 wants 20,
    // but a rectangle 30 high allows 15. The middle row then has no height and the loop skips it.
    const float bs = std::min({b * pixelScale, r.w * 0.5f, r.h * 0.5f});
    const float xs[4] = {r.x, r.x + bs, r.x + r.w - bs, r.x + r.w};
    const float ys[4] = {r.y, r.y + bs, r.y + r.h - bs, r.y + r.h};
    const int us[4] = {s->x, s->x + s->border, s->x + s->w - s->border, s->x + s->w};
    const int vs[4] = {s->y, s->y + s->border, s->y + s->h - s->border, s->y + s->h};
    const float clipRight = r.x + r.w * fill;
    // A partly filled frame keeps its full geometry under a clip, so its corners hold their shape
    // as the fill changes. The clip must be popped again after the loop.
    if (fill < 1.0f) canvas_.PushClip({r.x, r.y, clipRight - r.x, r.h});
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            const Rect2D q{xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]};
            if (q.w <= 0 || q.h <= 0) continue;
            canvas_.DrawQuad(q, tex, atlas.Uv(us[i], vs[j], us[i + 1] - us[i], vs[j + 1] - vs[j]), color);
        }
    if (fill < 1.0f) canvas_.PopClip();
}

bool Painter::DrawSprite(const UiNode& node, glm::vec2 min, glm::vec2 size, std::string_view name,
                         glm::vec4 color, bool preserveAspect, float fill) {
    const SpriteAtlas::Sprite* s = res_.atlas().Find(name);
    if (!s) return false;
    SpriteArea(*s, preserveAspect, min, size);
    // Nine-slice borders scale with the UI, a 128-pixel sprite's corners at
    // about a third of its size.
    SpriteQuads(ToScreen(node, min, size), name, Tinted(node, color), fill, scale_ * 0.5f, Turn(node));
    return true;
}

void Painter::DrawTexture(const UiNode& node, glm::vec2 min, glm::vec2 size, TextureHandle texture,
                          glm::vec4 color) {
    const glm::vec4 c = Tinted(node, color);
    if (c.w > 0.0f) canvas_.DrawQuad(ToScreen(node, min, size), texture, {0, 0, 1, 1}, c);
}

void Painter::ScreenSprite(const Rect2D& rect, std::string_view name, glm::vec4 color) {
    // With 0.5 a border of 40 takes 20 screen pixels, as DrawSprite gives it at a UI scale of 1.
    SpriteQuads(rect, name, color, 1.0f, 0.5f);
}

void Painter::ScreenText(const Rect2D& rect, std::string_view text, const TextStyle& style) {
    if (text.empty() || style.color.w <= 0.0f) return;
    const Font& font = res_.font(style.bold);
    if (!font.loaded()) return;
    // Layout, metrics and glyphs all take this one whole size, so lines are measured at the size
    // they are drawn.
    const int px = std::max(1, static_cast<int>(std::lround(style.fontSize)));
    const TextLayout& layout = res_.LayOut(style.bold, text, px, style.wrap ? std::floor(rect.w) : 0.0f);
    float top = rect.y;
    // Text taller than the rectangle gives a negative shift and hangs out evenly: 60 in a height
    // of 40 starts 10 above it.
    if (style.verticalAlign == VAlign::Middle) top += (rect.h - layout.height) * 0.5f;
    if (style.verticalAlign == VAlign::Bottom) top += rect.h - layout.height;
    const float ascent = font.Ascent(static_cast<float>(px));
    // Draws the whole text once, shifted and in one colour; shadow, rim and face are calls of it
    // over the same layout.
    auto pass = [&](glm::vec2 offset, glm::vec4 color) {
        float lineTop = top;
        for (const TextLine& line : layout.lines) {
            float x = rect.x;
            if (style.align == HAlign::Center) x += (rect.w - line.width) * 0.5f;
            if (style.align == HAlign::Right) x += rect.w - line.width;
            // Whole pixels keep the glyphs sharp.
            float pen = std::round(x + offset.x);
            const float baseline = std::round(lineTop + ascent + offset.y);
            // Reset for each line, so kerning does not reach across a line break.
            uint32_t prev = 0;
            for (size_t i = 0; i < line.text.size();) {
                const uint32_t cp = NextCodepoint(line.text, i);
                if (prev) pen += font.Kerning(prev, cp, static_cast<float>(px));
                const UiResources::Glyph& g = res_.GetGlyph(canvas_, style.bold, px, cp);
                // A glyph without a bitmap, such as a space, draws nothing but still moves the pen
                // on.
                if (g.width > 0)
                    canvas_.DrawQuad({std::round(pen) + g.x0, baseline + g.y0, static_cast<float>(g.width),
                                      static_cast<float>(g.height)},
                                     g.texture, g.uv, color);
                pen += font.Advance(cp, static_cast<float>(px));
                prev = cp;
            }
            lineTop += layout.lineHeight;
        }
    };
    // Shadow, rim and face go in this order because later quads cover earlier ones. The shadow's
    // distance grows with the text: 1 pixel up to size 16, 2 at size 32.
    if (style.shadow) {
        const float d = std::max(1.0f, px / 16.0f);
        pass({d, d}, {0.0f, 0.0f, 0.0f, style.color.w * 0.55f});
    }
    if (style.outline > 0.0f) {
        // Whole pixels, so glyph edges stay crisp in every copy.
        const float r = std::max(1.0f, std::round(style.outline));
        const glm::vec4 rim = RimColour(style.outlineColor, style.color.w);
        // 0.7071 is the cosine of 45 degrees, which puts the diagonal copies about as far out as
        // the axis ones: r 3 gives 2.12, rounded to 2, a distance of 2.83.
        for (glm::vec2 o : RimOffsets(r, std::round(r * 0.7071f)))
            pass(o, rim);
    }
    pass({0, 0}, style.color);
}

void Painter::DrawText(const UiNode& node, glm::vec2 min, glm::vec2 size, std::string_view text,
                       const TextStyle& style) {
    TextStyle s = style;
    s.color = Tinted(node, style.color);
    // The y scale alone sets the glyph size, since ScreenText cannot stretch text; a node scaled
    // in x gets a wider rectangle with letters of the same size.
    s.fontSize = style.fontSize * scale_ * node.axisScale().y;
    s.outline = style.outline * scale_ * node.axisScale().y;
    ScreenText(ToScreen(node, min, size), text, s);
}

}  // namespace eng
