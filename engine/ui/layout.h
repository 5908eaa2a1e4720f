#pragma once

#include <cstdint>
#include <glm/vec2.hpp>
#include <memory>
#include <utility>
#include <vector>

#include "engine/input/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/node.h"

namespace eng {

class World;
class GameObject;

// Lays out every UI tree of the world for one screen size: the roots that
// carry a UiCanvas or sit on layer 5 (the UI layer), depth-first in draw
// order (canvases by sort order, then scene order; a parent before its
// children). Inactive objects and their children are left out.
//
// With safe-area insets, a canvas scales so that its reference rectangle fits
// the safe area, and anchors work in the safe part of their parent: a widget
// pinned to a corner sits in the safe corner. Only a rectangle stretched over
// its parent's whole extent (anchors 0 to 1, no negative size) spans the full
// parent on that axis, so backgrounds and covers still fill the screen while
// their own children keep to the safe part.
class UiLayout {
  public:
    void Build(const World& world, glm::vec2 screen, const SafeInsets& insets = {});

    const std::vector<UiNode>& nodes() const { return nodes_; }
    const UiNode* Find(const GameObject& object) const;
    glm::vec2 screen() const { return screen_; }
    // The insets in force for the last layout, in screen pixels.
    const SafeInsets& insets() const { return insets_; }

  private:
    void Visit(GameObject& object, const UiNode& parent);
    struct Root {
        GameObject* object;
        UiCanvas* canvas;
        size_t order;
    };

    // Kept between frames with their storage, so a layout allocates nothing
    // once the screen's trees stop growing.
    glm::vec2 screen_{0.0f};
    SafeInsets insets_;
    std::vector<UiNode> nodes_;
    std::vector<std::pair<const GameObject*, uint32_t>> index_;  // sorted by object for Find
    std::vector<Root> roots_;
    std::vector<std::shared_ptr<UiCanvas>> implicit_;  // canvases of plain layer-5 roots
};

}  // namespace eng
