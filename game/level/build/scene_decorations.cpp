#include "game/level/build/scene_decorations.h"

#include "engine/core/world.h"
#include "engine/data/registry.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/tween.h"
#include "engine/ui/widgets.h"
#include "game/common/scene_objects.h"
#include "game/level/build/pose_animation.h"

namespace {
constexpr float kSpinDegreesPerSecond = 100.0f;
}  // namespace

void ScrollUV_Clouds::Start() {
    if (!_myRenderer) _myRenderer = gameObject().GetComponentRef<eng::MeshRenderer>();
    if (!_myRenderer) SetEnabled(false);
}

void ScrollUV_Clouds::FixedUpdate() {
    if (!scroll || !_myRenderer) return;
    const float t = static_cast<float>(world().time().time());
    _myRenderer->textureOffset.x = t * horizontalScrollSpeed;
    _myRenderer->textureOffset.y = t * verticalScrollSpeed;
}

void Rotate::Start() {
    angle = transform().eulerAngles();
}

void Rotate::Update() {
    angle.y += kSpinDegreesPerSecond * static_cast<float>(world().time().deltaTime());
    transform().SetEulerAngles(angle);
}

void SelfDestroy::OnEnable() {
    for (const auto& c : gameObject().components())
        if (auto* g = dynamic_cast<eng::Graphic*>(c.get()))
            if (glm::vec4* colour = g->tint()) {
                *colour = glm::vec4(0.0f);
                return;
            }
}

void AnimFalse::False_() {
    if (auto* tween = gameObject().GetComponent<eng::Tween>()) {
        tween->SetEnabled(false);
        return;
    }
    if (auto* pose = gameObject().GetComponent<PoseAnimation>()) pose->SetEnabled(false);
}

void Offset_::Update() {
    if (auto* r = gameObject().GetComponent<eng::MeshRenderer>()) r->textureOffset.x -= Speed;
}

void PIN::Start() {
    game::Show(PINGroup, false);
}

void PIN::Toggle() {
    if (PINGroup) game::Show(PINGroup, !PINGroup->activeSelf());
}

void RegisterSceneDecorations(eng::Registry& registry) {
    registry.Register<ScrollUV_Clouds>("ScrollUV_Clouds")
        .Field("horizontalScrollSpeed", &ScrollUV_Clouds::horizontalScrollSpeed)
        .Field("verticalScrollSpeed", &ScrollUV_Clouds::verticalScrollSpeed)
        .Field("scroll", &ScrollUV_Clouds::scroll)
        .Field("_myRenderer", &ScrollUV_Clouds::_myRenderer)
        .Op("DoActivateTrigger", &ScrollUV_Clouds::DoActivateTrigger);
    registry.Register<Rotate>("Rotate").Field("angle", &Rotate::angle);
    registry.Register<SelfDestroy>("SelfDestroy").Op("deactivate", &SelfDestroy::deactivate);
    registry.Register<AnimFalse>("AnimFalse").Op("False_", &AnimFalse::False_);
    registry.Register<Offset_>("Offset_").Field("Speed", &Offset_::Speed);
    registry.Register<PIN>("PIN").Field("PINGroup", &PIN::PINGroup).Op("Toggle", &PIN::Toggle);
}
