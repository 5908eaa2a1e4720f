#include "engine/ui/ui_system.h"

#include <algorithm>
#include <glm/geometric.hpp>

#include "engine/core/world.h"
#include "engine/input/touch.h"
#include "engine/ui/painter.h"
#include "engine/ui/widgets.h"

namespace eng {
namespace {

glm::vec2 CanvasPoint(const UiNode& node, glm::vec2 screen) {
    return node.canvas ? node.canvas->ScreenToCanvas(screen) : screen;
}

bool Over(const UiNode& node, glm::vec2 screen) {
    return node.Contains(CanvasPoint(node, screen));
}

bool LocalPoint(const UiNode& node, glm::vec2 screen, glm::vec2& local) {
    return node.ToLocal(CanvasPoint(node, screen), local);
}

// A node's clipping view on screen (pixels, origin top-left, y down).
Rect2D ClipOnScreen(const UiNode& node, glm::vec2 screen) {
    const float s = node.canvas ? node.canvas->scale() : 1.0f;
    const glm::vec2 lo = node.clipMin * s, hi = node.clipMax * s;
    return {lo.x, screen.y - hi.y, hi.x - lo.x, hi.y - lo.y};
}

bool IsAncestor(const GameObject& maybe, const GameObject& of) {
    for (const GameObject* p = of.parent(); p; p = p->parent())
        if (p == &maybe) return true;
    return false;
}

template <class T>
T* Live(const std::weak_ptr<Component>& w) {
    auto c = w.lock();
    return c && c->alive() ? dynamic_cast<T*>(c.get()) : nullptr;
}

}  // namespace

UiSystem::UiSystem() = default;
UiSystem::~UiSystem() = default;

void UiSystem::Register(World& world) {
    world.SetService<UiSystem>(this);
    world.SetService<Overlay>(&overlay_);
}

UiSystem::Target UiSystem::TopTarget(glm::vec2 screen) const {
    const auto& nodes = layout_.nodes();
    const GameObject* wall = nullptr;
    for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) {
        if (!Over(*it, screen)) continue;
        // Behind a panel only the button the panel belongs to is in reach
        // (a level's lock overlay must not block its own tap).
        if (wall && !IsAncestor(*it->object, *wall)) return {};
        for (const auto& c : it->object->components()) {
            if (!c->alive() || !c->enabled()) continue;
            if (auto* b = dynamic_cast<Button*>(c.get()); b && b->interactable) return {b, &*it};
            if (auto* s = dynamic_cast<Slider*>(c.get()); s && s->interactable) return {s, &*it};
            if (auto* s = dynamic_cast<ScrollBar*>(c.get()); s && s->interactable) return {s, &*it};
        }
        // A visible panel is a wall: what lies behind it is out of reach.
        if (auto* p = it->object->GetComponent<Panel>(); p && p->enabled() && it->alpha * p->color.w > 0.01f)
            wall = wall ? wall : it->object;
    }
    return {};
}

void UiSystem::Begin(Finger& f, glm::vec2 screen) {
    const Target t = TopTarget(screen);
    if (!t.component) return;
    if (auto* b = dynamic_cast<Button*>(t.component)) {
        f.button = b->weak_from_this();
        f.clickable = true;
        b->Press();
        return;
    }
    f.drag = t.component->weak_from_this();
    glm::vec2 local;
    if (!LocalPoint(*t.node, screen, local)) return;
    f.last = local;
    if (auto* s = dynamic_cast<Slider*>(t.component)) s->SetFromLocal(local, *t.node);
}

void UiSystem::Hold(Finger& f, glm::vec2 screen) {
    if (auto c = f.drag.lock(); c && c->alive()) {
        const UiNode* node = layout_.Find(c->gameObject());
        glm::vec2 local;
        if (!node || !LocalPoint(*node, screen, local)) return;
        if (auto* s = dynamic_cast<Slider*>(c.get())) s->SetFromLocal(local, *node);
        if (auto* s = dynamic_cast<ScrollBar*>(c.get())) s->DragBy(local - f.last, *node);
        f.last = local;
        return;
    }
    if (auto* b = Live<Button>(f.button); b && b->fingers() > 0) {
        const UiNode* node = layout_.Find(b->gameObject());
        if (node && Over(*node, screen) && b->isActiveAndEnabled()) return;
        // Slid off (or the button went away under the finger): released, no click.
        b->Release();
        f.clickable = false;
    }
    f.button.reset();
    const Target t = TopTarget(screen);
    if (auto* b = dynamic_cast<Button*>(t.component); b && b->slideIn) {
        f.button = b->weak_from_this();
        f.clickable = false;
        b->Press();
    }
}

void UiSystem::End(Finger& f, glm::vec2 screen, bool canceled) {
    // A button that let go by itself meanwhile (hidden) is no longer this finger's.
    if (auto* b = Live<Button>(f.button); b && b->fingers() > 0) {
        const UiNode* node = layout_.Find(b->gameObject());
        const bool over = node && Over(*node, screen);
        b->Release();
        if (over && f.clickable && !canceled) b->Click();
    }
    f = Finger{};
}

void UiSystem::HandleTouches(World& world, const Touches& touches, glm::vec2 screen) {
    ENG_ASSERT_THREAD(thread_, "UiSystem::HandleTouches");
    // Without fingers there is nothing to route; hit tests keep the last frame's layout.
    if (touches.touches().empty() && fingers_.empty()) return;
    layout_.Build(world, screen, insets_);
    const auto& list = touches.touches();
    for (const Touch& t : list) {
        Finger& f = fingers_[t.fingerId];
        switch (t.phase) {
            case TouchPhase::Began:
                Begin(f, t.position);
                break;
            case TouchPhase::Moved:
            case TouchPhase::Stationary:
                Hold(f, t.position);
                break;
            case TouchPhase::Ended:
            case TouchPhase::Canceled:
                End(f, t.position, t.phase == TouchPhase::Canceled);
                fingers_.erase(t.fingerId);
                break;
        }
    }
    // A finger that vanished without an end (input reset) lets go too.
    for (auto it = fingers_.begin(); it != fingers_.end();) {
        // A handful of fingers: a scan beats building a set every frame.
        if (std::any_of(list.begin(), list.end(), [&](const Touch& t) { return t.fingerId == it->first; })) {
            ++it;
            continue;
        }
        if (auto* b = Live<Button>(it->second.button)) b->Release();
        it = fingers_.erase(it);
    }
}

void UiSystem::Draw(World& world, Canvas2D& canvas, glm::vec2 screen) {
    ENG_ASSERT_THREAD(thread_, "UiSystem::Draw");
    layout_.Build(world, screen, insets_);
    Painter painter(canvas, resources_, screen);
    for (const UiNode& node : layout_.nodes()) {
        if (!node.InView()) continue;
        painter.SetScale(node.canvas ? node.canvas->scale() : 1.0f);
        bool clipping = false;
        for (const auto& c : node.object->components()) {
            auto* g = c->alive() && c->enabled() ? dynamic_cast<Graphic*>(c.get()) : nullptr;
            if (!g) continue;
            if (node.clipped && !clipping) canvas.PushClip(ClipOnScreen(node, screen));
            clipping = clipping || node.clipped;
            g->Draw(painter, node);
        }
        if (clipping) canvas.PopClip();
    }
    painter.SetScale(1.0f);
    const SafeInsets& in = layout_.insets();
    overlay_.Begin(&painter, screen,
                   {in.left, in.top, screen.x - in.left - in.right, screen.y - in.top - in.bottom});
    world.ForEachObject([](GameObject& o) {
        if (!o.activeInHierarchy()) return;
        for (const auto& c : o.components())
            if (c->alive() && c->enabled()) c->OnOverlay();
    });
    if (topmost) topmost(overlay_);
    overlay_.End();
    resources_.Flush(canvas);
}

GameObject* UiSystem::HitTest(glm::vec2 screen) const {
    const auto& nodes = layout_.nodes();
    for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) {
        const TouchCollider* tc = it->object->GetComponent<TouchCollider>();
        if (!tc || !tc->enabled()) continue;
        glm::vec2 p;
        if (!it->InClip(CanvasPoint(*it, screen)) || !LocalPoint(*it, screen, p)) continue;
        const glm::vec2 lo = it->min - glm::vec2(tc->padding),
                        hi = it->min + it->size + glm::vec2(tc->padding);
        bool hit = false;
        if (tc->shape == "circle") {
            const glm::vec2 c = it->min + it->size * 0.5f;
            hit = glm::length(p - c) <= std::min(it->size.x, it->size.y) * 0.5f + tc->padding;
        } else {
            hit = p.x >= lo.x && p.y >= lo.y && p.x <= hi.x && p.y <= hi.y;
        }
        if (hit) return it->object;
    }
    return nullptr;
}

bool UiSystem::OverWidget(glm::vec2 screen) const {
    if (HitTest(screen)) return true;
    for (const UiNode& n : layout_.nodes()) {
        const GameObject& o = *n.object;
        if (!o.GetComponent<Button>() && !o.GetComponent<Slider>() && !o.GetComponent<ScrollBar>()) continue;
        glm::vec2 p;
        if (!n.InClip(CanvasPoint(n, screen)) || !LocalPoint(n, screen, p)) continue;
        if (p.x >= n.min.x && p.y >= n.min.y && p.x <= n.min.x + n.size.x && p.y <= n.min.y + n.size.y)
            return true;
    }
    return false;
}

bool UiSystem::Reachable(const GameObject& button) const {
    const UiNode* n = layout_.Find(button);
    if (!n) return false;
    const glm::vec2 c = n->center(), at = n->canvas ? n->canvas->CanvasToScreen(c) : c;
    const glm::vec2 screen = layout_.screen();
    if (at.x < 0.0f || at.y < 0.0f || at.x > screen.x || at.y > screen.y) return false;  // scrolled away
    const Target t = TopTarget(at);
    return t.component && &t.component->gameObject() == &button;
}

std::optional<glm::vec2> UiSystem::ScreenPosition(const GameObject& object) const {
    const UiNode* n = layout_.Find(object);
    if (!n) return std::nullopt;
    const glm::vec2 c = n->ToCanvas({0, 0});
    return n->canvas ? n->canvas->CanvasToScreen(c) : c;
}

std::optional<Rect2D> UiSystem::ScreenRect(const GameObject& object) const {
    const UiNode* n = layout_.Find(object);
    if (!n) return std::nullopt;
    const float s = n->canvas ? n->canvas->scale() : 1.0f;
    const glm::vec2 axes = n->axisScale() * s;
    const glm::vec2 c = n->ToCanvas(n->min + n->size * 0.5f) * s;
    const glm::vec2 size = glm::abs(n->size * axes);
    return Rect2D{c.x - size.x * 0.5f, layout_.screen().y - c.y - size.y * 0.5f, size.x, size.y};
}

}  // namespace eng
