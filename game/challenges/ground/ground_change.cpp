#include "game/challenges/ground/ground_change.h"

#include <glm/geometric.hpp>

#include "engine/audio/clip_names.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/data/registry.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/wheel_collider.h"
#include "game/content/surfaces.h"
#include "game/controls/sound_effects.h"

namespace {

constexpr const char* kTag = "groundchange";

template <class Toggle>
void Switch(eng::GameObject& o, bool on) {
    if (auto* t = o.GetComponent<Toggle>()) t->SetEnabled(on);  // an absent toggle is skipped
}

}  // namespace

GroundChange* GroundChange::Of(const eng::World& world) {
    eng::GameObject* o = world.FindWithTag(kTag);
    return o ? o->GetComponent<GroundChange>() : nullptr;
}

// The wheels report through the physics world's one hook: the selector that
// is enabled owns it, and lets go only of its own.
GroundChange* GroundChange::hookOwner_ = nullptr;

void GroundChange::OnEnable() {
    eng::PhysicsWorld* physics = eng::PhysicsWorld::Of(world());
    if (!physics) return;
    physics->onWheelGroundTag = [this](eng::WheelCollider& wheel, const std::string& tag) {
        Report(wheel, tag);
    };
    hookOwner_ = this;
}

// Disable comes before destroy too, so the hook never outlives its selector.
void GroundChange::OnDisable() {
    if (hookOwner_ != this) return;
    hookOwner_ = nullptr;
    if (eng::PhysicsWorld* physics = eng::PhysicsWorld::Of(world())) physics->onWheelGroundTag = nullptr;
}

// Only the player's truck picks the ground: a trailer or a towed car on
// other ground would flip the truck's grip and mud every step.
void GroundChange::Report(eng::WheelCollider& wheel, const std::string& tag) {
    if (!currentVehicle || !currentVehicle->alive()) return;
    for (eng::GameObject* o = &wheel.gameObject(); o; o = o->parent())
        if (o == currentVehicle.get()) {
            Check(tag);
            return;
        }
}

void GroundChange::SetVehicle(eng::ObjectRef car) {
    currentVehicle = std::move(car);
    groundname.clear();
    wcs.clear();
}

void GroundChange::checknow(std::string groundtype) {
    Check(groundtype);
}

void GroundChange::Check(const std::string& groundtype) {
    if (groundtype == groundname) return;
    const bool wasWater = SurfaceFor(groundname).hint == SurfaceHint::Water;
    groundname = groundtype;
    if (!wasWater && SurfaceFor(groundname).hint == SurfaceHint::Water) Splash();
    wcs.clear();
    if (currentVehicle) {
        found_.clear();
        currentVehicle->GetComponentsInChildren(found_);
        for (eng::WheelCollider* w : found_)
            if (w->enabled())
                wcs.push_back(std::static_pointer_cast<eng::WheelCollider>(w->shared_from_this()));
        found_.clear();  // no pointer outlives the gathering
    }
    Select(groundname);
}

// Driving into water: a wade is a splash, a plunge at speed a loud one.
void GroundChange::Splash() {
    constexpr float kLoudestSpeed = 12.0f;  // m/s
    const eng::Rigidbody* body = currentVehicle ? currentVehicle->GetComponent<eng::Rigidbody>() : nullptr;
    const float speed = body ? glm::length(body->velocity()) : 0.0f;
    SoundEffects::PlayHit(world(), eng::clips::Splash, 0.2f + speed / kLoudestSpeed);
}

void GroundChange::groundselect(std::string groundtype) {
    Select(groundtype);
}

// The surface is looked up before anything runs, so a handler that reports
// again cannot change what this call applies.
void GroundChange::Select(const std::string& groundtype) {
    const Surface& s = SurfaceFor(groundtype);
    if (s.mud == SurfaceMud::Clean) OnMudCleaned.Raise(world());
    preset_.assign(s.preset);
    SetPreset(preset_);
    if (s.mud == SurfaceMud::Apply) OnMudApplied.Raise(world());
    eng::GameObject& o = gameObject();
    Switch<sandtextenable>(o, s.hint == SurfaceHint::Sand);
    Switch<mudtextenable>(o, s.hint == SurfaceHint::Mud);
    Switch<winchtextenable>(o, s.hint == SurfaceHint::Winch);
    Switch<watertextenable>(o, s.hint == SurfaceHint::Water);
    Switch<Towtextenable>(o, s.hint == SurfaceHint::Tow);
}

void GroundChange::AdjustFriction(std::string p) {
    SetPreset(p);
}

void GroundChange::SetPreset(const std::string& preset) {
    for (const auto& w : wcs)
        if (w) w->SetFrictionPreset(preset);
}

void SurfaceHintToggle::Show(bool on) {
    const GroundChange* g = gameObject().GetComponent<GroundChange>();
    if (!g) return;
    for (eng::GameObject* o : Objects(*g))
        if (o) o->SetActive(on);
}

void GroundChange::Register(eng::Registry& registry) {
    registry.Register<GroundChange>("GroundChange")
        .Field("currentVehicle", &GroundChange::currentVehicle)
        .Field("wcs", &GroundChange::wcs)
        .Field("groundname", &GroundChange::groundname)
        .Field("mudtext", &GroundChange::mudtext)
        .Field("sandtext", &GroundChange::sandtext)
        .Field("watertext", &GroundChange::watertext)
        .Field("winchtext", &GroundChange::winchtext)
        .Field("winchsidetext", &GroundChange::winchsidetext)
        .Field("Arrow", &GroundChange::Arrow)
        .Field("Towtext", &GroundChange::Towtext)
        .Op("checknow", &GroundChange::checknow)
        .Op("groundselect", &GroundChange::groundselect)
        .Op("AdjustFriction", &GroundChange::AdjustFriction)
        .Op("SurfaceGeneric", &GroundChange::SurfaceGeneric)
        .Op("SurfaceIce", &GroundChange::SurfaceIce)
        .Op("SurfaceSnow", &GroundChange::SurfaceSnow)
        .Op("SurfaceGravel", &GroundChange::SurfaceGravel)
        .Op("Surfacesand", &GroundChange::Surfacesand)
        .Op("SurfaceTarmacDry", &GroundChange::SurfaceTarmacDry)
        .Op("SurfaceTarmacWet", &GroundChange::SurfaceTarmacWet);
    registry.Register<mudtextenable>("mudtextenable");
    registry.Register<sandtextenable>("sandtextenable");
    registry.Register<watertextenable>("watertextenable");
    registry.Register<winchtextenable>("winchtextenable");
    registry.Register<Towtextenable>("Towtextenable");
}
