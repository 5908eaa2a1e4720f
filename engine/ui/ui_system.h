#pragma once

#include <functional>
#include <glm/vec2.hpp>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/check.h"
#include "engine/render/canvas2d.h"
#include "engine/ui/layout.h"
#include "engine/ui/overlay.h"
#include "engine/ui/ui_resources.h"

namespace eng {

class Component;
class GameObject;
class Touches;
class World;

// The UI of one run, a world service: lays the UI trees out, turns this
// frame's touches into button presses, slider drags and clicks, draws the
// widgets and then the overlay on the canvas, and answers hit tests.
//
// Per frame the app calls HandleTouches in the input phase (so buttons act
// before the frame's steps read their flags) and Draw (or Layout alone when
// nothing is drawn) in the render phase.
class UiSystem {
  public:
    UiSystem();
    ~UiSystem();
    UiSystem(const UiSystem&) = delete;
    UiSystem& operator=(const UiSystem&) = delete;

    void Register(World& world);
    UiResources& resources() { return resources_; }
    Overlay& overlay() { return overlay_; }
    // Drawn last in the overlay pass, over the components' overlays: the
    // platform's own full-screen layers (an ad).
    std::function<void(Overlay&)> topmost;

    // The screen's safe-area insets (pixels) for the layouts from now on.
    void SetSafeInsets(const SafeInsets& insets) { insets_ = insets; }

    void HandleTouches(World& world, const Touches& touches, glm::vec2 screen);
    void Layout(const World& world, glm::vec2 screen) { layout_.Build(world, screen, insets_); }
    void Draw(World& world, Canvas2D& canvas, glm::vec2 screen);

    const UiLayout& layout() const { return layout_; }
    // The top-most object with a TouchCollider under a screen point (pixels,
    // origin bottom-left), as of the last layout; null when none.
    GameObject* HitTest(glm::vec2 screen) const;
    // Whether a finger at a screen point (pixels, origin bottom-left) lands
    // on the interface, as of the last layout: a button, slider, scroll bar
    // or touch area takes it, so the 3D view under it should not.
    bool OverWidget(glm::vec2 screen) const;
    // Whether a finger on the middle of a button's object would press it, as
    // of the last layout: shown, on screen, and not under a panel or another
    // widget.
    bool Reachable(const GameObject& button) const;
    // Where an object's pivot is on screen (pixels, origin bottom-left); none
    // for an object that is not laid out (inactive, not UI).
    std::optional<glm::vec2> ScreenPosition(const GameObject& object) const;
    // The object's rectangle on screen (pixels, origin top-left, y down).
    std::optional<Rect2D> ScreenRect(const GameObject& object) const;

  private:
    check::OwnerThread thread_;  // the main loop's, which routes the touches and draws

    struct Finger {
        std::weak_ptr<Component> button;
        std::weak_ptr<Component> drag;
        bool clickable = false;  // began on the button it holds
        glm::vec2 last{0.0f};    // last point in the dragged widget's space
    };
    struct Target {
        Component* component = nullptr;
        const UiNode* node = nullptr;
    };
    Target TopTarget(glm::vec2 screen) const;
    void Begin(Finger& f, glm::vec2 screen);
    void Hold(Finger& f, glm::vec2 screen);
    void End(Finger& f, glm::vec2 screen, bool canceled);

    UiLayout layout_;
    SafeInsets insets_;
    UiResources resources_;
    Overlay overlay_;
    std::map<int, Finger> fingers_;
};

}  // namespace eng
