#include "game/challenges/ground/car_damage.h"

#include <cmath>
#include <glm/geometric.hpp>
#include <string>

#include "engine/audio/clip_names.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/data/registry.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_types.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/wheel_collider.h"
#include "game/challenges/ground/chained_tyre_gameplay.h"
#include "game/challenges/ground/current_truck.h"
#include "game/common/scene_objects.h"
#include "game/controls/sound_effects.h"

namespace {

constexpr float kHarmlessSpeed = 4.0f;  // m/s into a surface that a truck takes without a mark
constexpr float kDamagePerSpeed = 0.2f;
constexpr float kHardestLanding = 16.0f;  // m/s: the loudest thump

}  // namespace

void CarDamage::Start() {
    cardamageref = std::static_pointer_cast<CarDamage>(shared_from_this());
    carDamage = 0.0f;
    std::vector<eng::WheelCollider*> found;
    gameObject().GetComponentsInChildren(found);
    for (eng::WheelCollider* w : found)
        wheels_.push_back(std::static_pointer_cast<eng::WheelCollider>(w->shared_from_this()));
}

void CarDamage::FixedUpdate() {
    const auto* body = gameObject().GetComponent<eng::Rigidbody>();
    if (!body || wheels_.empty()) return;
    bool grounded = false;
    for (const auto& weak : wheels_)
        if (const auto w = weak.lock(); w && w->isGrounded()) grounded = true;
    // Small hops land every few seconds; only a fall fast enough to count is logged.
    if (airborne_ && grounded && fallSpeed_ >= 1.0f) {
        const int v = VerticalImpact(fallSpeed_);
        eng::log::Info(std::to_string(v) + "numcheck");
        Damage(DamageFor(fallSpeed_));
        Impact(v);
        if (fallSpeed_ >= kHarmlessSpeed)
            SoundEffects::PlayHit(world(), eng::clips::Impact, fallSpeed_ / kHardestLanding);
    }
    airborne_ = !grounded;
    fallSpeed_ = -body->velocity().y;
}

void CarDamage::OnDestroy() {
    game::ReleaseStatic(cardamageref, this);
}

int CarDamage::VerticalImpact(float relativeVelocityY) {
    return static_cast<int>(std::nearbyint(relativeVelocityY));
}

float CarDamage::DamageFor(float speed) {
    return speed > kHarmlessSpeed ? (speed - kHarmlessSpeed) * kDamagePerSpeed : 0.0f;
}

// A hit that rounds to no point at all is a bump: no read-out, no shake.
void CarDamage::Damage(float amount) {
    if (!(std::nearbyint(amount) >= 1.0f)) return;
    carDamage += amount;
    OnDamage.Raise(amount);
}

// The body only: wheels, a trailer's hitch and the loose tyre never count.
// A collision without a contact, a scene without the winch system or
// without a truck is logged and left, never a crash.
void CarDamage::OnCollisionEnter(const eng::Collision& collision) {
    if (collision.contacts.empty()) {
        eng::log::Warning("impact without a contact point: not counted");
        return;
    }
    const eng::ContactPoint& contact = collision.contacts.front();
    if (!contact.thisCollider || contact.thisCollider->gameObject().name != "COLL") return;
    if (collision.gameObject && collision.gameObject->name == "LooseTyre") return;

    const int v = VerticalImpact(collision.relativeVelocity.y);
    eng::log::Info(std::to_string(v) + "numcheck");

    const float into = std::abs(glm::dot(collision.relativeVelocity, contact.normal));
    Damage(DamageFor(into));

    Impact(v);
}

void CarDamage::Impact(int v) {
    if (v < kBreakSpeed) return;
    if (!world().FindWithTag("winchsystem")) {
        eng::log::Warning("hard landing: no object tagged \"winchsystem\" in scene '" +
                          world().activeSceneName() + "', no tyre breaks");
        return;
    }
    ChainedTyreGameplay* tyres = ground::CurrentTyres(world());
    if (!tyres) {
        eng::log::Warning("hard landing: the scene has no current truck with tyres, no tyre breaks");
        return;
    }
    tyres->Tyre_breaking();
}

void getLevBon::Refresh() {
    const CarDamage* car = CarDamage::cardamageref.get();
    if (set_ && car == shown_) return;
    auto* label = gameObject().GetComponent<eng::Label>();
    if (!label) return;
    set_ = true;
    shown_ = car;
    // Before any truck has started there is no figure to show yet.
    label->text = "+" + std::to_string(car ? car->LevelBonus : 0);
}

void CarDamage::Register(eng::Registry& registry) {
    registry.Register<CarDamage>("CarDamage")
        .Field("LevelBonus", &CarDamage::LevelBonus)
        .Static("cardamageref", &CarDamage::cardamageref)
        .Static("carDamage", &CarDamage::carDamage)
        .Op("Damage", &CarDamage::Damage);
    registry.Register<getLevBon>("getLevBon");
}
