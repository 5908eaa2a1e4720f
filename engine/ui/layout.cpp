/*
 * Flattens the UI trees into a list of nodes in draw order. Build picks the roots, scales their
 * canvases and makes a node for each; Visit then recurses, deriving a child's transform,
 * rectangle, safe part, clip, alpha and shade from its parent's node. Find searches index_, which
 * Build sorts as its last step, so it works only after Build, and its pointers hold until the next
 * one.
 */
#include "engine/ui/layout.h"

#include <algorithm>
#include <cmath>
#include <glm/common.hpp>

#include "engine/core/world.h"
#include "engine/ui/widgets.h"

namespace eng {
namespace {

constexpr int kUiLayer = 5;

glm::mat3 Local(glm::vec2 pivotPos, float degrees, glm::vec2 scale) {
    const float a = glm::radians(degrees);
    const float c = std::cos(a), s = std::sin(a);
    // Column-major: translate * rotate * scale.
    return glm::mat3(glm::vec3(c * scale.x, s * scale.x, 0.0f), glm::vec3(-s * scale.y, c * scale.y, 0.0f),
                     glm::vec3(pivotPos, 1.0f));
}

}  // namespace

float UiCanvas::ScaleFor(glm::vec2 reference, const std::string& match, glm::vec2 screen) {
    // A scale of 1 for a degenerate size keeps the divisions by the scale in Build valid.
    if (reference.x <= 0 || reference.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1.0f;
    const float sx = screen.x / reference.x, sy = screen.y / reference.y;
    if (match == "width") return sx;
    if (match == "height") return sy;
    // The smaller ratio fits both sides: 1920x1080 on a 2400x1080 screen gives min(1.25, 1) = 1,
    // and the canvas becomes 2400 units wide.
    return std::min(sx, sy);
}

void UiLayout::Build(const World& world, glm::vec2 screen, const SafeInsets& insets) {
    screen_ = screen;
    insets_ = ClampInsets(insets, screen);
    const glm::vec2 lowInset(insets_.left, insets_.bottom), highInset(insets_.right, insets_.top);
    const glm::vec2 safeScreen = screen - lowInset - highInset;
    nodes_.clear();
    index_.clear();
    auto& roots = roots_;
    roots.clear();
    size_t implicitUsed = 0;
    auto consider = [&](const ObjectRef& r) {
        if (!r->alive() || !r->activeSelf()) return;
        UiCanvas* canvas = r->GetComponent<UiCanvas>();
        if (!canvas && r->layer != kUiLayer) return;
        if (!canvas) {
            // Default canvases are reused in order from one Build to the next. Growing the vector
            // moves the shared pointers but not the canvases, so raw pointers already in `roots`
            // stay valid.
            if (implicitUsed == implicit_.size()) implicit_.push_back(std::make_shared<UiCanvas>());
            canvas = implicit_[implicitUsed++].get();
        }
        roots.push_back({r.get(), canvas, roots.size()});
    };
    for (const auto& r : world.roots())
        consider(r);
    for (const auto& r : world.persistentRoots())
        consider(r);
    // The sort must be stable, as equal sort orders keep scene order.
    std::stable_sort(roots.begin(), roots.end(),
                     [](const Root& a, const Root& b) { return a.canvas->sortOrder < b.canvas->sortOrder; });
    for (const Root& r : roots) {
        UiCanvas& c = *r.canvas;
        c.scale_ = UiCanvas::ScaleFor(c.referenceResolution, c.match, safeScreen);
        // The scale comes from the safe size but the canvas spans the whole screen. With a left
        // inset of 120 on 2400x1080 the scale is min(2280 / 1920, 1) = 1, the canvas is 2400 wide
        // and safeMin.x is 120.
        c.size_ = screen / c.scale_;
        UiNode node;
        node.object = r.object;
        node.canvas = &c;
        node.size = c.size_;
        node.safeMin = lowInset / c.scale_;
        node.safeMax = c.size_ - highInset / c.scale_;
        if (auto* p = r.object->GetComponent<Panel>(); p && p->isActiveAndEnabled()) node.alpha = p->alpha;
        // Stores a position, not a pointer, because nodes_ may reallocate as it grows.
        index_.emplace_back(r.object, static_cast<uint32_t>(nodes_.size()));
        nodes_.push_back(node);
        for (const auto& child : r.object->children())
            Visit(*child, node);
    }
    std::sort(index_.begin(), index_.end());
}

void UiLayout::Visit(GameObject& object, const UiNode& parent) {
    if (!object.alive() || !object.activeSelf()) return;
    const Transform& t = object.transform();
    const UIRect* r = object.GetComponent<UIRect>();
    // Per axis: stretched over the parent's whole extent (an object without a
    // UIRect fills its parent), or anchored in the parent's safe part.
    bool full[2] = {true, true};
    glm::vec2 extent = parent.size, pivot(0.5f), ref = parent.min + parent.size * 0.5f;
    bool bleeds = false;
    for (int k = 0; k < 2; ++k) {
        // The small tolerance keeps rounding from counting as an inset.
        const bool insetHere = parent.safeMin[k] > parent.min[k] + 1e-4f ||
                               parent.safeMax[k] < parent.min[k] + parent.size[k] - 1e-4f;
        if (r) {
            // A negative size means margins inside the parent, so that axis uses the safe part
            // even with anchors 0 to 1.
            full[k] = r->anchorMin[k] <= 0.0f && r->anchorMax[k] >= 1.0f && r->size[k] >= 0.0f;
            const float lo = full[k] ? parent.min[k] : parent.safeMin[k];
            const float len = full[k] ? parent.size[k] : parent.safeMax[k] - parent.safeMin[k];
            // With a safe part of 100 to 900, both anchors at 1, pivot 1 and size 200, aMin and
            // aMax are 900, so the rectangle runs from 700 to 900.
            const float aMin = lo + r->anchorMin[k] * len, aMax = lo + r->anchorMax[k] * len;
            extent[k] = (aMax - aMin) + r->size[k];
            pivot[k] = r->pivot[k];
            ref[k] = aMin + (aMax - aMin) * r->pivot[k];
        }
        bleeds = bleeds || (full[k] && insetHere);
    }
    UiNode node;
    node.object = &object;
    node.canvas = parent.canvas;
    const glm::vec2 pos = ref + glm::vec2(t.localPosition.x, t.localPosition.y);
    node.toCanvas = parent.toCanvas * Local(pos, t.localEulerAngles().z, {t.localScale.x, t.localScale.y});
    // The node's own origin is its pivot, so rotation and scale turn about that point.
    node.min = -pivot * extent;
    node.size = extent;
    node.bleeds = bleeds;
    // An anchored axis already sits in the parent's safe part, so its whole length is safe for
    // children.
    node.safeMin = node.min;
    node.safeMax = node.min + node.size;
    // A stretched axis keeps the parent's insets as margins of its own, in
    // its own units and measured where its anchors put it (not from its
    // offset), so a panel that slides or zooms takes its children along. A
    // turned rectangle keeps all of itself: its axes no longer match the
    // screen's.
    const bool turned = std::fabs(std::remainder(t.localEulerAngles().z, 360.0f)) > 1e-3f;
    for (int k = 0; k < 2; ++k) {
        if (!full[k] || turned) continue;
        const float lo = ref[k] - pivot[k] * extent[k], hi = lo + extent[k];
        // A parent of 0 to 1000, safe from 100 to 900, gives a filling child margins of 100 and
        // 100; around its centre pivot that is -400 to 400.
        float inLo = std::clamp(parent.safeMin[k] - lo, 0.0f, extent[k]);
        // Limited to what inLo leaves, so safeMin cannot pass safeMax.
        float inHi = std::clamp(hi - parent.safeMax[k], 0.0f, extent[k] - inLo);
        if ((k == 0 ? t.localScale.x : t.localScale.y) < 0.0f) std::swap(inLo, inHi);  // mirrored
        node.safeMin[k] = node.min[k] + inLo;
        node.safeMax[k] = node.min[k] + extent[k] - inHi;
    }
    node.alpha = parent.alpha;
    node.shade = parent.shade;
    node.clipped = parent.clipped;
    node.clipMin = parent.clipMin;
    node.clipMax = parent.clipMax;
    if (auto* mask = object.GetComponent<RectMask>(); mask && mask->enabled()) {
        glm::vec2 lo, hi;
        node.Bounds(lo, hi);
        // A mask within a mask shows just the overlap of the two.
        node.clipMin = node.clipped ? glm::max(lo, parent.clipMin) : lo;
        node.clipMax = node.clipped ? glm::min(hi, parent.clipMax) : hi;
        node.clipped = true;
    }
    if (auto* p = object.GetComponent<Panel>(); p && p->isActiveAndEnabled())
        node.alpha *= std::clamp(p->alpha, 0.0f, 1.0f);
    // Children inherit alpha and shade, so a button's caption dims with it: under alpha 0.8, a
    // button that is not interactable gets 0.4.
    if (auto* b = object.GetComponent<Button>(); b && b->enabled()) {
        if (!b->interactable)
            node.alpha *= 0.5f;
        else if (b->pressed)
            node.shade *= 0.8f;
    }
    index_.emplace_back(&object, static_cast<uint32_t>(nodes_.size()));
    // Children get the local `node`, not a reference into nodes_, which their own push_back calls
    // could leave dangling.
    nodes_.push_back(node);
    for (const auto& child : object.children())
        Visit(*child, node);
}

const UiNode* UiLayout::Find(const GameObject& object) const {
    const auto it = std::lower_bound(index_.begin(), index_.end(), &object,
                                     [](const auto& e, const GameObject* o) { return e.first < o; });
    // Objects left out of the last Build, such as inactive ones, give null.
    return it == index_.end() || it->first != &object ? nullptr : &nodes_[it->second];
}

}  // namespace eng
