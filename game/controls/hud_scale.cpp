/*
 * Enlarges the listed widgets on dense screens. Awake records their designed positions and scales,
 * and LateUpdate multiplies those records by the current factor, so repeated changes never build
 * up. Awake must therefore run before anything else scales the widgets.
 */
#include "game/controls/hud_scale.h"

#include <algorithm>
#include <cmath>

#include "engine/core/world.h"
#include "engine/data/registry.h"
#include "engine/input/screen.h"
#include "engine/ui/canvas.h"

float HudScale::ScaleFor(float dpi, float canvasScale, float designInchesPerPixel, float maxScale) {
    if (!(dpi > 0.0f) || !(canvasScale > 0.0f) || !(designInchesPerPixel > 0.0f)) return 1.0f;
    const float inchesPerPixel = canvasScale / dpi;
    return std::clamp(designInchesPerPixel / inchesPerPixel, 1.0f, std::max(1.0f, maxScale));
}

void HudScale::Awake() {
    base_.clear();
    // An empty slot still gets an entry, so that both lists keep the same indices.
    for (const auto& w : widgets)
        base_.push_back(w ? Base{w->transform().localPosition, w->transform().localScale}
                          : Base{{}, {1, 1, 1}});
}

// After the frame's steps and before drawing, so the layout of this frame
// (and the next frame's hit tests) see the scaled widgets.
void HudScale::LateUpdate() {
    const eng::Screen* screen = world().service<eng::Screen>();
    const eng::GameObject* root = &gameObject();
    while (root->parent())
        root = root->parent();
    const eng::UiCanvas* canvas = root->GetComponent<eng::UiCanvas>();
    if (!screen || !canvas) return;
    const float s = eng::UiCanvas::ScaleFor(canvas->referenceResolution, canvas->match, screen->safeSize());
    scale = ScaleFor(screen->dpi, s, designInchesPerPixel, maxScale);
    // Widgets are rewritten only when the factor changes, for instance after a change of screen
    // size.
    if (scale == applied_) return;
    applied_ = scale;
    for (size_t i = 0; i < widgets.size() && i < base_.size(); ++i) {
        if (!widgets[i]) continue;
        widgets[i]->transform().localPosition = base_[i].position * scale;
        widgets[i]->transform().localScale = base_[i].scale * scale;
    }
}

void HudScale::Register(eng::Registry& registry) {
    registry.Register<HudScale>("HudScale")
        .Field("widgets", &HudScale::widgets)
        .Field("designInchesPerPixel", &HudScale::designInchesPerPixel)
        .Field("maxScale", &HudScale::maxScale)
        .Field("scale", &HudScale::scale);
}
