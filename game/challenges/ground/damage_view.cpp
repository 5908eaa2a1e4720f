#include "game/challenges/ground/damage_view.h"

#include <cmath>
#include <glm/geometric.hpp>
#include <random>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/data/registry.h"
#include "engine/ui/widgets.h"
#include "game/challenges/ground/car_damage.h"
#include "game/level/flow/start_finish_lines.h"

void GUIDamageView::Start() {
    crashKey = "DAMAGE";
}

void GUIDamageView::OnEnable() {
    ListenWhileEnabled(CarDamage::OnDamage.Connect(this, &GUIDamageView::CarDamage__OnDamage));
    ListenWhileEnabled(FinishDedect::OnFinishLine.Connect(this, &GUIDamageView::FinishDedect__OnFinishLine));
}

void GUIDamageView::CarDamage__OnDamage(float damage) {
    if (!en) return;
    if (auto* label = gameObject().GetComponent<eng::Label>()) {
        label->text = crashKey + " " + std::to_string(static_cast<int>(std::nearbyint(damage)) * 10);
        label->color = glm::vec4(1.0f, 0.15f, 0.1f, 1.0f);
    }
    if (tAlpha) {
        tAlpha->from = 1.0f;
        tAlpha->ResetToBeginning();
        tAlpha->PlayForward();
    }
}

void CameraShake::Awake() {
    if (!camTransform) camTransform = gameObject().shared_from_this();
}

// Left again on disable, so a camera switched off is never shaken (nor
// reached) through the event.
void CameraShake::OnEnable() {
    shakeDuration = 0.0f;
    offset_ = glm::vec3(0.0f);
    ListenWhileEnabled(CarDamage::OnDamage.Connect(this, &CameraShake::CarDamage__OnDamage));
    if (camTransform) originalPos = camTransform->transform().localPosition;
}

void CameraShake::OnDisable() {
    if (camTransform) camTransform->transform().localPosition -= offset_;
    offset_ = glm::vec3(0.0f);
}

void CameraShake::Update() {
    if (!camTransform) return;
    camTransform->transform().localPosition -= offset_;
    offset_ = glm::vec3(0.0f);
}

void CameraShake::LateUpdate() {
    if (!camTransform) return;
    if (shakeDuration > 0.0f) {
        std::uniform_real_distribution<float> u(-1.0f, 1.0f);
        glm::vec3 p;
        do {
            p = glm::vec3(u(random_), u(random_), u(random_));
        } while (glm::dot(p, p) > 1.0f);
        offset_ = p * shakeAmount;
        camTransform->transform().localPosition += offset_;
        shakeDuration -= static_cast<float>(world().time().deltaTime()) * decreaseFactor;
    } else {
        shakeDuration = 0.0f;
    }
}

void Set_fallPos::OnEnable() {
    if (i == 0) {
        Prev_pos = transform().position();
        Prev_rot = transform().rotation();
        i = 1;
    }
    transform().SetPosition(Prev_pos);
    transform().SetRotation(Prev_rot);
}

void RegisterDamageViews(eng::Registry& registry) {
    registry.Register<GUIDamageView>("GUIDamageView")
        .Field("tAlpha", &GUIDamageView::tAlpha)
        .Field("crashKey", &GUIDamageView::crashKey)
        .Field("en", &GUIDamageView::en)
        .Op("CarDamage__OnDamage", &GUIDamageView::CarDamage__OnDamage)
        .Op("FinishDedect__OnFinishLine", &GUIDamageView::FinishDedect__OnFinishLine);
    registry.Register<CameraShake>("CameraShake")
        .Field("camTransform", &CameraShake::camTransform)
        .Field("shakeDuration", &CameraShake::shakeDuration)
        .Field("shakeAmount", &CameraShake::shakeAmount)
        .Field("decreaseFactor", &CameraShake::decreaseFactor)
        .Field("originalPos", &CameraShake::originalPos)
        .Op("CarDamage__OnDamage", &CameraShake::CarDamage__OnDamage);
    registry.Register<Set_fallPos>("Set_fallPos")
        .Field("Prev_pos", &Set_fallPos::Prev_pos)
        .Field("i", &Set_fallPos::i);
}
