/*
 * Draws the widgets inside their nodes' rectangles and turns presses and drags into values and
 * binding calls. The graphics hold plain state that Draw reads afresh each time; only UITexture
 * keeps something on the canvas, a texture made again from its own pixels when needed. Buttons
 * count the fingers on them, while sliders and scroll bars convert points in their own space into
 * a clamped value. Bindings go out through one helper, after the widget's own state has been
 * updated.
 */
#include "engine/ui/widgets.h"

#include <stb/stb_image.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "engine/core/world.h"
#include "engine/data/registry.h"
#include "engine/ui/node.h"
#include "engine/ui/painter.h"

namespace eng {
namespace {

// Does nothing without bindings or without a Registry service in the world, so widgets also work
// in a bare world.
void Call(Component& c, const Bindings& b) {
    if (b.empty()) return;
    if (auto* registry = c.world().service<Registry>()) InvokeBindings(b, *registry);
}

// A bar's track: rounded ends, drawn across the rectangle's short side.
void Track(Painter& p, const UiNode& n, glm::vec2 min, glm::vec2 size, glm::vec4 color, float fill = 1.0f) {
    // When the sprite cannot be drawn a plain rectangle stands in, its width cut to match: fill
    // 0.25 of 200 gives 50.
    if (!p.DrawSprite(n, min, size, "pill", color, false, fill))
        p.Fill(n, min, {size.x * fill, size.y}, color);
}

}  // namespace

// --- graphics ------------------------------------------------------------------

void Label::Draw(Painter& painter, const UiNode& node) {
    TextStyle s;
    s.fontSize = static_cast<float>(fontSize);
    s.color = color;
    s.bold = bold;
    s.align = HAlignFrom(align);
    s.verticalAlign = VAlignFrom(verticalAlign);
    s.wrap = wrap;
    s.shadow = shadow;
    s.outline = outline;
    s.outlineColor = outlineColor;
    painter.DrawText(node, node.min, node.size, text, s);
}

void Panel::Draw(Painter& painter, const UiNode& node) {
    if (color.w <= 0.0f) return;
    // A sprite name that cannot be drawn falls back to the plain rectangle, so the panel still
    // shows.
    if (sprite.empty() || !painter.DrawSprite(node, node.min, node.size, sprite, color))
        painter.Fill(node, node.min, node.size, color);
}

void Sprite::Draw(Painter& painter, const UiNode& node) {
    if (outline > 0.0f) {
        // The rim is drawn first, as shifted copies that the picture then covers. 0.7071 is one
        // over the square root of two: for an outline of 4, a step of 2.83 on both axes is again 4
        // long.
        const glm::vec4 rim = RimColour(outlineColor, color.w);
        for (glm::vec2 o : RimOffsets(outline, outline * 0.7071f))
            painter.DrawSprite(node, node.min + o, node.size, sprite, rim, preserveAspect, fillAmount);
    }
    painter.DrawSprite(node, node.min, node.size, sprite, color, preserveAspect, fillAmount);
}

void ProgressBar::Draw(Painter& painter, const UiNode& node) {
    Track(painter, node, node.min, node.size, background);
    const float v = std::clamp(value, 0.0f, 1.0f);
    // Without this, the minimum width below would show a round blob for an empty bar.
    if (v <= 0.0f) return;
    // The fill keeps its round ends: it is inset by a little and at least as wide as tall.
    const float inset = std::min(node.size.y * 0.15f, 6.0f);
    const glm::vec2 min = node.min + glm::vec2(inset), size = node.size - glm::vec2(2 * inset);
    // For a 200 by 20 bar the inset is 3, leaving 194 by 14: value 0.5 gives a width of 97, and
    // 0.01 is raised from 1.94 to 14. The cap on the next line matters for a bar taller than it is
    // wide.
    const float w = std::max(size.y, size.x * v);
    Track(painter, node, min, {std::min(w, size.x), size.y}, color);
}

void UITexture::SetPixels(int width, int height, std::vector<uint8_t> rgba) {
    // Draw hands these pixels over with only a width and a height, so a short buffer would be read
    // past its end. The sizes are widened before multiplying so that the product does not overflow
    // an int.
    if (width <= 0 || height <= 0 ||
        rgba.size() < static_cast<size_t>(width) * static_cast<size_t>(height) * 4)
        return;
    width_ = width;
    height_ = height;
    pixels_ = std::move(rgba);
    // Marks the uploaded texture as out of date; no canvas is needed until Draw.
    ++version_;
}

bool UITexture::LoadImage(const std::vector<uint8_t>& encoded) {
    if (encoded.empty()) return false;
    int w = 0, h = 0, n = 0;
    // Asks for four channels whatever the file has, so the buffer is w * h * 4 bytes and n is not
    // needed.
    unsigned char* data =
        stbi_load_from_memory(encoded.data(), static_cast<int>(encoded.size()), &w, &h, &n, 4);
    if (!data) return false;
    SetPixels(w, h, std::vector<uint8_t>(data, data + static_cast<size_t>(w) * static_cast<size_t>(h) * 4));
    stbi_image_free(data);
    return true;
}

void UITexture::Draw(Painter& painter, const UiNode& node) {
    if (pixels_.empty()) return;
    Canvas2D& canvas = painter.canvas();
    // Another canvas, or a lost GL context, has none of ours.
    if (canvas_ != &canvas || epoch_ != canvas.textureEpoch()) texture_ = 0;
    // Uploads only when there is no texture or the pixels have changed. A handle zeroed above is
    // not destroyed, as it does not belong to this canvas and epoch.
    if (!texture_ || uploaded_ != version_) {
        if (texture_) canvas.DestroyTexture(texture_);
        texture_ = canvas.CreateTexture(width_, height_, pixels_.data());
        canvas_ = &canvas;
        epoch_ = canvas.textureEpoch();
        uploaded_ = version_;
    }
    glm::vec2 min = node.min, size = node.size;
    if (preserveAspect) FitAspect(min, size, static_cast<float>(width_) / static_cast<float>(height_));
    painter.DrawTexture(node, min, size, texture_, color);
}

void UITexture::OnDestroy() {
    // canvas_ is borrowed, so the canvas last drawn on must still exist at this point.
    if (canvas_ && texture_) canvas_->DestroyTexture(texture_);
    texture_ = 0;
    canvas_ = nullptr;
}

// --- buttons -------------------------------------------------------------------

void Button::Click() {
    // Checked again here because onRelease runs before a finger's click and may have switched the
    // button off.
    if (!interactable || !isActiveAndEnabled()) return;
    clicked.Raise();
    Call(*this, onClick);
}

void Button::Press() {
    if (!interactable || !isActiveAndEnabled()) return;
    // Two fingers take the count 1, 2, 1, 0: onPress runs at the first 1 and onRelease at 0. A
    // refused press is not counted, which is why UiSystem checks fingers() before it releases.
    pressed = ++fingers_ > 0;
    if (fingers_ == 1) Call(*this, onPress);
}

void Button::Release() {
    // Does not ask for interactable, so a button switched off while held still gets its onRelease.
    // The guard keeps a late release after OnDisable from taking the count below zero.
    if (fingers_ <= 0) return;
    pressed = --fingers_ > 0;
    if (fingers_ == 0) Call(*this, onRelease);
}

void Button::OnDisable() {
    // A pedal hidden under a held finger must not stay pressed for ever.
    if (fingers_ <= 0) return;
    // Cleared before the bindings run, so a finger lifted later finds zero and onRelease is not
    // called twice.
    fingers_ = 0;
    pressed = false;
    Call(*this, onRelease);
}

// --- slider and scroll bar -------------------------------------------------------

float Slider::normalized() const {
    // An empty or reversed range gives 0 and avoids a division by zero. A value of 15 in 10 to 30
    // gives 0.25.
    return maxValue > minValue ? std::clamp((value - minValue) / (maxValue - minValue), 0.0f, 1.0f) : 0.0f;
}

void Slider::SetValue(float v) {
    // std::clamp needs its bounds in order, so a reversed range is sorted first.
    v = std::clamp(v, std::min(minValue, maxValue), std::max(minValue, maxValue));
    if (wholeNumbers) v = std::round(v);
    // A finger held still sets the same value each frame; this keeps the bindings from running
    // again.
    if (v == value) return;
    value = v;
    Call(*this, onValueChanged);
}

void Slider::SetFromLocal(glm::vec2 local, const UiNode& node) {
    if (!interactable) return;
    const int axis = vertical ? 1 : 0;
    // The handle's centre travels between half a handle from either end.
    const float handle = vertical ? node.size.x : node.size.y;
    // A slider 200 by 20 starting at x -100 has from = -90 and span = 180, so a finger at x 0
    // gives t = 0.5.
    const float from = node.min[axis] + handle * 0.5f, span = node.size[axis] - handle;
    const float t = span > 0 ? std::clamp((local[axis] - from) / span, 0.0f, 1.0f) : 0.0f;
    SetValue(minValue + t * (maxValue - minValue));
}

void Slider::Draw(Painter& painter, const UiNode& node) {
    const int axis = vertical ? 1 : 0, cross = 1 - axis;
    const float handle = node.size[cross];
    // The handle is as wide as the slider is thick, and the track is a thinner strip centred in
    // it: 50 gives 18, moved in by 16.
    const float thick = handle * 0.36f;
    glm::vec2 tmin = node.min, tsize = node.size;
    tmin[cross] += (handle - thick) * 0.5f;
    tsize[cross] = thick;
    Track(painter, node, tmin, tsize, background);
    const float t = normalized();
    glm::vec2 fsize = tsize;
    // Ends under the handle's centre: at length 250, handle 50 and t 0.5 it is 25 + 100 = 125.
    fsize[axis] = handle * 0.5f + (node.size[axis] - handle) * t;
    if (!vertical)
        Track(painter, node, tmin, fsize, color);
    else
        painter.Fill(node, tmin, fsize, color);
    glm::vec2 hmin = node.min;
    hmin[axis] += (node.size[axis] - handle) * t;
    // A white disc with a smaller coloured one on top makes the ring. It takes its alpha from
    // color, so both fade together.
    painter.DrawSprite(node, hmin, glm::vec2(handle), "circle", {1, 1, 1, color.w});
    const glm::vec2 inset(handle * 0.22f);
    painter.DrawSprite(node, hmin + inset, glm::vec2(handle) - inset * 2.0f, "circle", color);
}

void ScrollBar::SetValue(float v) {
    v = std::clamp(v, 0.0f, 1.0f);
    if (v == value) return;
    value = v;
    Call(*this, onValueChanged);
}

void ScrollBar::DragBy(glm::vec2 localDelta, const UiNode& node) {
    if (!interactable) return;
    const int axis = vertical ? 1 : 0;
    // The room the handle can move in. With handleSize 0.2 on a bar 500 long it is 400, so
    // dragging down by 40 adds 0.1.
    const float travel = node.size[axis] * (1.0f - std::clamp(handleSize, 0.0f, 1.0f));
    // The handle fills the bar, so there is nowhere to move and nothing to divide by.
    if (travel <= 0) return;
    // A vertical bar's value runs from the top down, like the page it scrolls.
    const float d = (vertical ? -localDelta.y : localDelta.x) / travel;
    SetValue(value + d);
}

void ScrollBar::Draw(Painter& painter, const UiNode& node) {
    Track(painter, node, node.min, node.size, background);
    const int axis = vertical ? 1 : 0;
    // Keeps a handle big enough to see when the visible share is tiny.
    const float hs = std::clamp(handleSize, 0.05f, 1.0f);
    glm::vec2 hsize = node.size, hmin = node.min;
    hsize[axis] = node.size[axis] * hs;
    const float offset = (node.size[axis] - hsize[axis]) * std::clamp(value, 0.0f, 1.0f);
    // y points up, so value 0 puts a vertical handle at the top. On a bar from 0 to 500 with a
    // handle of 100, value 0.25 gives an offset of 100 and a lower edge at 300.
    hmin[axis] = vertical ? node.min.y + node.size.y - hsize.y - offset : node.min.x + offset;
    if (!painter.DrawSprite(node, hmin, hsize, "pill", color)) painter.Fill(node, hmin, hsize, color);
}

}  // namespace eng
