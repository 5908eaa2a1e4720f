#pragma once

#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/data/binding.h"
#include "engine/render/canvas2d.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect.h"

namespace eng {

class Painter;
class Registry;
struct UiNode;

// Something the UI draws in its object's rectangle. Colours are RGBA 0..1;
// the panels above multiply the alpha, a pressed button darkens it.
class Graphic : public Component {
  public:
    virtual void Draw(Painter& painter, const UiNode& node) = 0;
    // The colour a colour or alpha tween drives; null when there is none.
    virtual glm::vec4* tint() { return nullptr; }
};

// Text in DejaVu Sans. Alignment is within the object's rectangle.
class Label : public Graphic {
  public:
    std::string text;
    int fontSize = 32;  // pixels at the reference resolution
    glm::vec4 color{1.0f};
    bool bold = false;
    std::string align = "center";          // "left", "center", "right"
    std::string verticalAlign = "middle";  // "top", "middle", "bottom"
    bool wrap = false;                     // break lines at the rectangle's width
    bool shadow = false;                   // a soft dark copy behind, for text over the 3D scene
    // A rim round every glyph, so text stays readable on any ground (white on snow).
    float outline = 0.0f;  // reference pixels; 0 = none
    glm::vec4 outlineColor{0.0f, 0.0f, 0.0f, 0.85f};

    void Draw(Painter& painter, const UiNode& node) override;
    glm::vec4* tint() override { return &color; }
};

// A rectangle whose alpha fades everything drawn under it, children
// included. Drawn in `color` (alpha 0: an invisible group), with a sprite's
// shape when one is named ("panel" gives rounded corners). A visible panel
// stops touches from reaching the buttons behind it.
class Panel : public Graphic {
  public:
    float alpha = 1.0f;
    glm::vec4 color{0.0f, 0.0f, 0.0f, 0.6f};
    std::string sprite;

    void Draw(Painter& painter, const UiNode& node) override;
    glm::vec4* tint() override { return &color; }
};

// A picture from the sprite atlas by name. `fillAmount` below 1 shows only
// the left part (a bar or a timer).
class Sprite : public Graphic {
  public:
    std::string sprite;
    glm::vec4 color{1.0f};
    bool preserveAspect = false;  // fit inside the rectangle instead of stretching (not frames)
    float fillAmount = 1.0f;
    // A dark rim round the shape, as a label's, for white icons over a bright sky or snow.
    float outline = 0.0f;  // reference pixels; 0 = none
    glm::vec4 outlineColor{0.0f, 0.0f, 0.0f, 0.6f};

    void Draw(Painter& painter, const UiNode& node) override;
    glm::vec4* tint() override { return &color; }
};

// A picture from pixels: a downloaded image, a render, a generated map.
class UITexture : public Graphic {
  public:
    glm::vec4 color{1.0f};
    bool preserveAspect = false;

    // RGBA8, rows top to bottom; replaces the picture.
    void SetPixels(int width, int height, std::vector<uint8_t> rgba);
    // PNG or JPEG bytes; false (picture unchanged) when they do not decode.
    bool LoadImage(const std::vector<uint8_t>& encoded);
    int width() const { return width_; }
    int height() const { return height_; }

    void Draw(Painter& painter, const UiNode& node) override;
    void OnDestroy() override;
    glm::vec4* tint() override { return &color; }

  private:
    int width_ = 0, height_ = 0;
    std::vector<uint8_t> pixels_;
    uint64_t version_ = 0, uploaded_ = 0;
    TextureHandle texture_ = 0;
    Canvas2D* canvas_ = nullptr;
    uint64_t epoch_ = 0;  // the canvas's texture epoch texture_ belongs to
};

// A horizontal bar filled to `value` (0..1).
class ProgressBar : public Graphic {
  public:
    float value = 0.0f;  // fill, 0..1
    glm::vec4 color{0.95f, 0.65f, 0.15f, 1.0f};
    glm::vec4 background{0.1f, 0.1f, 0.12f, 0.8f};

    void Draw(Painter& painter, const UiNode& node) override;
    glm::vec4* tint() override { return &color; }
};

// Calls its bindings when a finger (or the mouse) presses it, lets go of it,
// and clicks it: a click is a release over the button by a finger that
// pressed it. Every finger presses the button under it; `onPress` runs when
// the first finger arrives and `onRelease` when the last one leaves, lifts
// or slides off. With `slideIn`, a finger that slides onto the button
// presses it too (pedals a thumb moves between).
//
// A button draws nothing itself: the graphics on its object show it, dimmed
// while pressed and faded while not interactable.
class Button : public Component {
  public:
    Bindings onClick;
    Bindings onPress;
    Bindings onRelease;
    bool interactable = true;
    bool slideIn = false;
    bool pressed = false;  // held by at least one finger (read-only for scenes)

    // Raised by every button's click, for the game's click sound.
    static inline Event<Button> clicked;

    void Click();    // as a finger's click would
    void Press();    // one more finger on it
    void Release();  // one finger off it (without a click)
    int fingers() const { return fingers_; }

    void OnDisable() override;

  private:
    int fingers_ = 0;
};

// A value dragged along a track. Calls `onValueChanged` when a finger moves it.
class Slider : public Graphic {
  public:
    float value = 0.0f;
    float minValue = 0.0f;
    float maxValue = 1.0f;
    bool wholeNumbers = false;
    bool vertical = false;
    bool interactable = true;
    glm::vec4 color{0.95f, 0.65f, 0.15f, 1.0f};  // fill and handle ring
    glm::vec4 background{0.1f, 0.1f, 0.12f, 0.8f};
    Bindings onValueChanged;

    // From a point in the slider's own space (a finger), as a drag sets it.
    void SetFromLocal(glm::vec2 local, const UiNode& node);
    void SetValue(float v);
    float normalized() const;

    void Draw(Painter& painter, const UiNode& node) override;
    glm::vec4* tint() override { return &color; }
};

// The handle of a scrolled view: `value` 0..1 is the position, `handleSize`
// the visible share. Calls `onValueChanged` when dragged.
class ScrollBar : public Graphic {
  public:
    float value = 0.0f;
    float handleSize = 0.2f;
    bool vertical = true;
    bool interactable = true;
    glm::vec4 color{0.9f, 0.9f, 0.92f, 0.9f};
    glm::vec4 background{0.0f, 0.0f, 0.0f, 0.35f};
    Bindings onValueChanged;

    // Moves the handle by a finger's motion in the bar's own space.
    void DragBy(glm::vec2 localDelta, const UiNode& node);
    void SetValue(float v);

    void Draw(Painter& painter, const UiNode& node) override;
    glm::vec4* tint() override { return &color; }
};

// Clips what its children draw, and where a finger reaches them, to its own
// rectangle: the view of a strip of pages that slides under it. A child
// wholly outside the view is neither drawn nor touchable.
class RectMask : public Component {};

// A touch area found by the UI's hit test (UiSystem::HitTest): the touch
// steering panel tags its wheel, pedals and buttons ("steeringwheel",
// "gas", ...) on their objects and asks which one is under a finger.
class TouchCollider : public Component {
  public:
    std::string shape = "rect";  // "rect" or "circle" (the circle inscribed in the rectangle)
    float padding = 0.0f;        // reference pixels added round the shape
};

void RegisterUiTypes(Registry& registry);

}  // namespace eng
