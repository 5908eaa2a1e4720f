/*
 * Moves a factor between 0 and 1 by frame time and hands it to Apply, which the alpha and colour
 * tweens turn into a value on their object's components. Starting a run sets a direction and a
 * flag; Update then uses up the delay and advances by style. When a run ends, Finish notifies
 * listeners after the last value is applied.
 */
#include "engine/ui/tween.h"

#include <algorithm>
#include <cmath>

#include "engine/core/world.h"
#include "engine/data/registry.h"
#include "engine/ui/widgets.h"

namespace eng {
namespace {

// Frame times summed in doubles fall a hair short of round durations.
constexpr double kEpsilon = 1e-6;

}  // namespace

void Tween::ResetToBeginning() {
    elapsed_ = 0.0;
    delayLeft_ = delay;
    direction_ = 1;
    playing_ = false;
    factor_ = 0.0f;
    Apply(0.0f);
}

void Tween::PlayForward() {
    direction_ = 1;
    if (elapsed_ >= duration - kEpsilon && style == "once") elapsed_ = 0.0;
    playing_ = true;
    Apply(factor_);
}

void Tween::PlayReverse() {
    direction_ = -1;
    // At the start, a "once" tween jumps to its end so there is something to play back.
    if (elapsed_ <= kEpsilon && style == "once") elapsed_ = duration;
    playing_ = true;
}

void Tween::OnEnable() {
    if (!playOnEnable) return;
    ResetToBeginning();
    PlayForward();
}

void Tween::Update() {
    if (!playing_) return;
    const Time& time = world().time();
    double dt = ignoreTimeScale ? time.unscaledDeltaTime() : time.deltaTime();
    if (delayLeft_ > 0.0) {
        delayLeft_ -= dt;
        if (delayLeft_ > kEpsilon) return;
        // The frame's time beyond the delay goes into the tween: 0.1 s left and a 0.25 s frame
        // give dt = 0.15.
        dt = -delayLeft_;
        delayLeft_ = 0.0;
    }
    const double d = std::max(static_cast<double>(duration), 0.0);
    elapsed_ += dt * direction_;
    bool done = false;
    if (style == "loop" && d > 0) {
        elapsed_ = std::fmod(elapsed_, d);
        if (elapsed_ < 0) elapsed_ += d;
    } else if (style == "pingpong" && d > 0) {
        if (elapsed_ >= d) {
            // Overshoot is reflected: with d = 1, 1.2 becomes 0.8 heading back. The clamp below
            // catches very long frames, where 2.5 would give -0.5.
            elapsed_ = 2 * d - elapsed_;
            direction_ = -1;
        } else if (elapsed_ <= 0) {
            elapsed_ = -elapsed_;
            direction_ = 1;
        }
        elapsed_ = std::clamp(elapsed_, 0.0, d);
    } else if (direction_ > 0 && elapsed_ >= d - kEpsilon) {
        elapsed_ = d;
        done = true;
    } else if (direction_ < 0 && elapsed_ <= kEpsilon) {
        elapsed_ = 0.0;
        done = true;
    }
    factor_ = d > 0 ? static_cast<float>(elapsed_ / d) : (direction_ > 0 ? 1.0f : 0.0f);
    Apply(factor_);
    if (done) Finish();
}

void Tween::Finish() {
    // Cleared before the callbacks, so a listener may start the tween again; one may also destroy
    // the object, hence alive() below.
    playing_ = false;
    if (!onFinished.empty())
        if (auto* registry = world().service<Registry>()) InvokeBindings(onFinished, *registry);
    finished.Raise();
    if (deactivateOnFinish && alive()) gameObject().SetActive(false);
}

void TweenAlpha::Apply(float t) {
    const float a = from + (to - from) * t;
    if (auto* p = gameObject().GetComponent<Panel>()) {
        p->alpha = a;
        return;
    }
    for (const auto& c : gameObject().components())
        if (auto* g = dynamic_cast<Graphic*>(c.get()); g && g->tint()) g->tint()->w = a;
}

// Colours only the first tinted graphic, while TweenAlpha without a panel fades every one.
void TweenColor::Apply(float t) {
    const glm::vec4 c = from + (to - from) * t;
    for (const auto& comp : gameObject().components())
        if (auto* g = dynamic_cast<Graphic*>(comp.get()); g && g->tint()) {
            *g->tint() = c;
            return;
        }
}

}  // namespace eng
