#include "engine/ui/layout_check.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <initializer_list>

#include "engine/core/game_object.h"
#include "engine/ui/painter.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/widgets.h"

namespace eng {
namespace {

// Half a pixel of slack everywhere: rounding must not count as a fault.
constexpr float kSlack = 0.5f;

// A box on screen in pixels, origin top-left, y down.
struct Box {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    float w() const { return x1 - x0; }
    float h() const { return y1 - y0; }
};

bool Overlap(const Box& a, const Box& b) {
    return a.x0 < b.x1 - kSlack && b.x0 < a.x1 - kSlack && a.y0 < b.y1 - kSlack && b.y0 < a.y1 - kSlack;
}

bool Inside(const Box& inner, const Box& outer) {
    return inner.x0 >= outer.x0 - kSlack && inner.y0 >= outer.y0 - kSlack && inner.x1 <= outer.x1 + kSlack &&
           inner.y1 <= outer.y1 + kSlack;
}

std::string Describe(const Box& b) {
    char s[96];
    std::snprintf(s, sizeof s, "%.0f,%.0f %.0fx%.0f", b.x0, b.y0, b.w(), b.h());
    return s;
}

std::string PathOf(const GameObject& o) {
    std::string path = o.name;
    for (const GameObject* p = o.parent(); p; p = p->parent())
        path = p->name + "/" + path;
    return path;
}

bool IsAncestor(const GameObject& maybe, const GameObject& of) {
    for (const GameObject* p = of.parent(); p; p = p->parent())
        if (p == &maybe) return true;
    return false;
}

bool Related(const GameObject& a, const GameObject& b) {
    return &a == &b || IsAncestor(a, b) || IsAncestor(b, a);
}

// One laid-out object as the player sees it.
struct Item {
    const UiNode* node = nullptr;
    std::string name;
    Box rect;             // its rectangle
    Box plate;            // where a button's own picture draws (its rectangle when it has none)
    Box text;             // a label's lines as drawn
    std::string caption;  // the label's text, for messages
    bool drawn = false;
    bool interactive = false;  // a button, slider or scroll bar a finger can use
    bool button = false;
    bool hasText = false;
    bool fills = false;  // paints a panel or a picture that hides what lies under it
};

class Checker {
  public:
    explicit Checker(UiSystem& ui) : ui_(ui), screen_(ui.layout().screen()) {
        const SafeInsets& in = ui.layout().insets();
        safe_ = {in.left, in.top, screen_.x - in.right, screen_.y - in.bottom};
    }

    std::vector<std::string> Run() {
        Collect();
        for (size_t i = 0; i < items_.size(); ++i) {
            Edges(items_[i]);
            if (items_[i].button) Captions(items_[i]);
            for (size_t j = i + 1; j < items_.size(); ++j)
                Pair(items_[i], items_[j]);
        }
        for (const Item& b : items_)
            if (b.button && Inside(b.rect, {0, 0, screen_.x, screen_.y}) && !ui_.Reachable(*b.node->object))
                faults_.push_back(b.name + ": a finger cannot reach it, something lies over its middle");
        return std::move(faults_);
    }

  private:
    Box OnScreen(glm::vec2 lo, glm::vec2 hi, const UiNode& n) const {
        const float s = n.canvas ? n.canvas->scale() : 1.0f;
        return {lo.x * s, screen_.y - hi.y * s, hi.x * s, screen_.y - lo.y * s};
    }

    // The last panel that covers the whole screen: what is drawn before it is
    // behind it and out of play.
    size_t Cover(const std::vector<UiNode>& nodes) const {
        size_t cover = 0;
        for (size_t i = 0; i < nodes.size(); ++i) {
            const UiNode& n = nodes[i];
            const Panel* p = n.object->GetComponent<Panel>();
            if (!p || !p->enabled() || n.alpha * p->color.w <= 0.01f) continue;
            glm::vec2 lo, hi;
            n.Bounds(lo, hi);
            const Box b = OnScreen(lo, hi, n);
            if (b.x0 <= kSlack && b.y0 <= kSlack && b.x1 >= screen_.x - kSlack && b.y1 >= screen_.y - kSlack)
                cover = i;
        }
        return cover;
    }

    void Collect() {
        const std::vector<UiNode>& nodes = ui_.layout().nodes();
        if (nodes.empty()) return;
        // Nodes are in draw order, a parent before its children: the cover's
        // own children all come after it.
        for (size_t i = Cover(nodes); i < nodes.size(); ++i) {
            const UiNode& n = nodes[i];
            if (n.alpha <= 0.01f) continue;
            if (!n.InView()) continue;  // scrolled out of its view: not shown at all
            glm::vec2 lo, hi;
            n.Bounds(lo, hi);
            Item item;
            item.node = &n;
            item.rect = OnScreen(lo, hi, n);
            item.plate = item.rect;
            Look(n, item);
            if (!item.drawn && !item.interactive) continue;
            item.name = PathOf(*n.object);
            items_.push_back(std::move(item));
        }
    }

    void Look(const UiNode& n, Item& item) {
        const float scale = n.canvas ? n.canvas->scale() : 1.0f;
        for (const auto& c : n.object->components()) {
            if (!c->alive() || !c->enabled()) continue;
            Component* comp = c.get();
            if (auto* b = dynamic_cast<Button*>(comp); b && b->interactable)
                item.interactive = item.button = true;
            if (auto* s = dynamic_cast<Slider*>(comp); s && s->interactable) item.interactive = true;
            if (auto* s = dynamic_cast<ScrollBar*>(comp); s && s->interactable) item.interactive = true;
            if (auto* p = dynamic_cast<Panel*>(comp)) {
                item.drawn = item.drawn || n.alpha * p->color.w > 0.01f;
                item.fills = item.fills || n.alpha * p->color.w > 0.5f;
            } else if (auto* l = dynamic_cast<Label*>(comp)) {
                if (l->text.empty() || l->color.w * n.alpha <= 0.01f) continue;
                item.drawn = item.hasText = true;
                item.caption = l->text;
                item.text = TextBox(*l, item.rect, scale * n.axisScale().y);
            } else if (auto* s = dynamic_cast<Sprite*>(comp)) {
                item.drawn = item.drawn || s->color.w > 0.01f;
                item.fills = item.fills || n.alpha * s->color.w > 0.5f;
                if (const SpriteAtlas::Sprite* found = ui_.resources().atlas().Find(s->sprite)) {
                    glm::vec2 min = n.min, size = n.size;
                    SpriteArea(*found, s->preserveAspect, min, size);
                    glm::vec2 lo = n.ToCanvas(min), hi = n.ToCanvas(min + size);
                    item.plate = OnScreen(glm::min(lo, hi), glm::max(lo, hi), n);
                }
            } else if (dynamic_cast<Graphic*>(comp)) {
                item.drawn = true;
            }
        }
    }

    // The lines of a label as Painter::ScreenText places them.
    Box TextBox(const Label& l, const Box& rect, float pixelScale) {
        const int px =
            std::max(1, static_cast<int>(std::lround(static_cast<float>(l.fontSize) * pixelScale)));
        const TextLayout& layout =
            ui_.resources().LayOut(l.bold, l.text, px, l.wrap ? std::floor(rect.w()) : 0.0f);
        Box b;
        const HAlign h = HAlignFrom(l.align);
        const VAlign v = VAlignFrom(l.verticalAlign);
        b.x0 = h == HAlign::Left    ? rect.x0
               : h == HAlign::Right ? rect.x1 - layout.width
                                    : rect.x0 + (rect.w() - layout.width) * 0.5f;
        b.y0 = v == VAlign::Top      ? rect.y0
               : v == VAlign::Bottom ? rect.y1 - layout.height
                                     : rect.y0 + (rect.h() - layout.height) * 0.5f;
        b.x1 = b.x0 + layout.width;
        b.y1 = b.y0 + layout.height;
        return b;
    }

    void Edges(const Item& it) {
        const Box& shown = it.hasText && !it.interactive ? it.text : it.rect;
        if (!Inside(shown, {0, 0, screen_.x, screen_.y}))
            faults_.push_back(it.name + ": reaches past the screen's edge (" + Describe(shown) + " on " +
                              Describe({0, 0, screen_.x, screen_.y}) + ")");
        // A background stretched under a cut-out is meant to be there; its
        // text is not, nor is anything pinned or sized by hand.
        else if (const Box* kept = it.node->bleeds ? (it.hasText ? &it.text : nullptr) : &shown;
                 kept && !Inside(*kept, safe_))
            faults_.push_back(it.name + ": reaches into the safe-area inset (" + Describe(*kept) +
                              " outside " + Describe(safe_) + ")");
        const UiNode& n = *it.node;
        if (n.clipped) {
            const Box view = OnScreen(n.clipMin, n.clipMax, n);
            if (!Inside(shown, view))
                faults_.push_back(it.name + ": cut by its view (" + Describe(shown) + " in " +
                                  Describe(view) + ")");
        }
    }

    // Every text of a button's own subtree must sit on its plate.
    void Captions(const Item& b) {
        for (const Item& t : items_) {
            if (!t.hasText || !IsAncestor(*b.node->object, *t.node->object)) continue;
            if (&t == &b) continue;
            if (!Inside(t.text, b.plate))
                faults_.push_back(b.name + ": caption \"" + t.caption + "\" (" + Describe(t.text) +
                                  ") does not fit its plate (" + Describe(b.plate) + ")");
        }
        if (b.hasText && !Inside(b.text, b.plate))
            faults_.push_back(b.name + ": caption \"" + b.caption + "\" (" + Describe(b.text) +
                              ") does not fit its plate (" + Describe(b.plate) + ")");
    }

    void Pair(const Item& a, const Item& b) {
        const GameObject& oa = *a.node->object;
        const GameObject& ob = *b.node->object;
        if (Related(oa, ob)) return;
        if (a.interactive && b.interactive && Overlap(a.rect, b.rect))
            faults_.push_back(a.name + " and " + b.name + ": buttons over one another");
        if (a.hasText && b.hasText && Overlap(a.text, b.text))
            faults_.push_back(a.name + " \"" + a.caption + "\" and " + b.name + " \"" + b.caption +
                              "\": texts over one another");
        // Items come in draw order: a panel or picture drawn later over part
        // of a text cuts it (over all of it, it hides it on purpose).
        if (a.hasText && b.fills && Overlap(a.text, b.rect) && !Inside(a.text, b.rect))
            faults_.push_back(a.name + " \"" + a.caption + "\" is cut by " + b.name + " drawn over it");
        // A text laid whole on a button reads as its caption; one across its edge does not.
        for (auto [t, w] : {std::pair{&a, &b}, std::pair{&b, &a}})
            if (t->hasText && w->interactive && Overlap(t->text, w->rect) && !Inside(t->text, w->rect))
                faults_.push_back(t->name + " \"" + t->caption + "\" runs over the edge of " + w->name);
    }

    UiSystem& ui_;
    glm::vec2 screen_;
    Box safe_;  // the screen less its safe-area insets
    std::vector<Item> items_;
    std::vector<std::string> faults_;
};

}  // namespace

std::vector<std::string> CheckLayout(UiSystem& ui) {
    return Checker(ui).Run();
}

}  // namespace eng
