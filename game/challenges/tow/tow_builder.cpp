#include "game/challenges/tow/tow_builder.h"

#include <string>

#include "engine/core/world.h"
#include "engine/physics/joints.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/shape_colliders.h"
#include "engine/physics/wheel_collider.h"
#include "engine/render/line_renderer.h"
#include "engine/render/mesh_renderer.h"
#include "game/challenges/tow/toe_enable.h"
#include "game/content/static_props.h"
#include "game/level/build/built_parts.h"
#include "game/level/build/level_data.h"
#include "game/level/build/level_place.h"
#include "game/level/build/merged_look.h"

namespace {

using built_parts::Box;
using built_parts::Part;

// The car in its own frame: +z its front, the origin at its tow hook.
constexpr float kHookHeight = 0.65f;
constexpr float kLength = 4.0f, kWidth = 1.8f;
const glm::vec4 kPaint{0.70f, 0.16f, 0.12f, 1.0f};
const glm::vec4 kGlass{0.30f, 0.40f, 0.50f, 1.0f};

void Wheel(eng::World& world, eng::GameObject& car, const std::string& name, const glm::vec3& at) {
    built_parts::Wheel(world, car, name, name + "Spin", at, built_parts::WheelSpec{});
}
void Car(eng::World& world, eng::GameObject& level, const LevelData& data, const LevelTerrain& terrain,
         const LevelTow& tow, int n) {
    const LevelPlace place = PlaceOnRoute(data, terrain, tow.at, tow.offset, kHookHeight);
    const std::string id = std::to_string(n);

    // What the car's joint holds on to while nobody tows it: a still body
    // out of the way under the ground, where it can never block the car.
    eng::GameObject& anchor =
        Part(world, &level, "TowAnchor_" + id, place.position - glm::vec3(0.0f, 6.0f, 0.0f));
    auto pinBody = std::make_shared<eng::SphereCollider>();
    pinBody->radius = 0.05f;
    anchor.AddComponent(pinBody);
    auto anchorBody = std::make_shared<eng::Rigidbody>();
    anchorBody->isKinematic = true;
    anchor.AddComponent(anchorBody);

    eng::GameObject& car = Part(world, &level, "TowCar_" + id, place.position);
    car.transform().SetLocalEulerAngles(glm::vec3(0.0f, place.yaw, 0.0f));
    {
        const glm::vec3 bodyAt(0.0f, 0.1f, -0.15f - kLength * 0.5f),
            cabAt(0.0f, 0.65f, -0.3f - kLength * 0.55f);
        const glm::vec3 bodySize(kWidth, 0.6f, kLength), cabSize(kWidth * 0.9f, 0.55f, kLength * 0.5f);
        Box(Part(world, &car, "Body", bodyAt), bodySize, glm::vec3(0.0f));
        Box(Part(world, &car, "Cabin", cabAt), cabSize, glm::vec3(0.0f));
        AddMergedLook(world, &car, "Look",
                      {{"box", bodyAt, bodySize, kPaint},
                       {"box", cabAt, cabSize, kGlass},
                       {"box", {0.0f, -0.05f, -0.05f}, {0.12f, 0.12f, 0.3f}, {0.2f, 0.2f, 0.2f, 1.0f}}});
    }
    for (float side : {-1.0f, 1.0f}) {
        Wheel(world, car, side < 0 ? "WheelFL" : "WheelFR", glm::vec3(side * kWidth * 0.5f, -0.1f, -0.9f));
        Wheel(world, car, side < 0 ? "WheelBL" : "WheelBR",
              glm::vec3(side * kWidth * 0.5f, -0.1f, -0.15f - kLength + 0.8f));
    }
    auto rb = std::make_shared<eng::Rigidbody>();
    rb->mass = 900.0f;
    rb->angularDrag = 0.5f;
    rb->isKinematic = true;  // parked until it is coupled
    car.AddComponent(rb);
    // A tow bar at the hook: the car follows at the length it was coupled at.
    auto joint = std::make_shared<eng::ConfigurableJoint>();
    joint->angularXMotion = eng::ConfigurableJoint::Limited;
    joint->lowAngularXLimit = -35.0f;
    joint->highAngularXLimit = 35.0f;
    joint->angularYMotion = eng::ConfigurableJoint::Limited;
    joint->angularYLimit = 75.0f;
    joint->angularZMotion = eng::ConfigurableJoint::Limited;
    joint->angularZLimit = 25.0f;
    joint->connectedBody = anchorBody;
    car.AddComponent(joint);
    auto rope = std::make_shared<eng::LineRenderer>();
    rope->startColor = rope->endColor = glm::vec4(0.9f, 0.75f, 0.15f, 1.0f);
    rope->SetEnabled(false);
    car.AddComponent(rope);
    auto script = std::make_shared<ToeCarScript>();
    script->linerenderer = rope;
    script->SetEnabled(false);
    car.AddComponent(script);

    // Where the truck's tail should stop: just ahead of the hook, on the road.
    const glm::vec3 right(place.forward.z, 0.0f, -place.forward.x);
    eng::GameObject& zone = Part(world, &level, "TowZone_" + id, place.position + place.forward * 3.0f);
    zone.transform().SetLocalEulerAngles(glm::vec3(0.0f, place.yaw, 0.0f));
    Box(zone, glm::vec3(12.0f, 5.0f, 20.0f), glm::vec3(0.0f, 1.5f, 0.0f), true);
    auto toe = std::make_shared<ToeEnable>();
    toe->TargetCar = car.shared_from_this();
    toe->emptyobject = anchor.shared_from_this();
    toe->towMass = tow.truckMass;
    eng::GameObject& hologram = Part(
        world, &level, "Hologram_" + id,
        place.position + place.forward * 4.0f - right * 1.8f - glm::vec3(0.0f, kHookHeight - 0.08f, 0.0f));
    hologram.transform().SetLocalEulerAngles(glm::vec3(0.0f, place.yaw, 0.0f));
    AddLook(hologram, "box", glm::vec3(2.4f, 0.05f, 4.6f), glm::vec4(0.2f, 0.85f, 1.0f, 0.45f));
    toe->hologram = hologram.shared_from_this();
    zone.AddComponent(toe);
}

}  // namespace

void BuildTows(eng::GameObject& level, const LevelData& data, const LevelTerrain& terrain) {
    if (data.tows.empty()) return;
    for (size_t i = 0; i < data.tows.size(); ++i)
        Car(level.world(), level, data, terrain, data.tows[i], static_cast<int>(i) + 1);
}
