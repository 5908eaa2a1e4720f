#include "game/challenges/mission/mission_builder.h"

#include <glm/gtc/quaternion.hpp>
#include <string>

#include "engine/core/world.h"
#include "engine/physics/joints.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/shape_colliders.h"
#include "engine/physics/wheel_collider.h"
#include "engine/render/mesh_renderer.h"
#include "game/challenges/mission/dorse.h"
#include "game/challenges/mission/gui_bonus_level.h"
#include "game/challenges/mission/haul_camera.h"
#include "game/challenges/mission/joint_connector.h"
#include "game/challenges/mission/load_item.h"
#include "game/challenges/mission/mission_gui.h"
#include "game/challenges/mission/mission_kit.h"
#include "game/challenges/mission/mission_navigation.h"
#include "game/challenges/mission/truck_hitch.h"
#include "game/content/static_props.h"
#include "game/level/build/built_parts.h"
#include "game/level/build/level_data.h"
#include "game/level/build/level_place.h"
#include "game/level/build/level_terrain.h"
#include "game/level/build/merged_look.h"

namespace {

using built_parts::Box;
using built_parts::Part;

// The trailer in its own frame: +z towards the truck, the origin at the
// hitch, `kHitchHeight` over the ground.
constexpr float kHitchHeight = 0.75f;
constexpr float kBedFront = -1.6f, kBedLength = 4.2f, kBedWidth = 2.1f;
constexpr float kRail = 0.38f;  // m: crates slide, and only a hard lurch throws one over
constexpr float kCrate = 0.55f;
constexpr float kBedFriction = 0.75f;
constexpr float kAxle = kBedFront - kBedLength * 0.62f;  // m along the trailer from its hitch
const glm::vec4 kFrame{0.25f, 0.27f, 0.30f, 1.0f};
const glm::vec4 kBed{0.55f, 0.40f, 0.25f, 1.0f};
const glm::vec4 kCrateWood{0.78f, 0.58f, 0.32f, 1.0f};
const glm::vec4 kFlag{0.98f, 0.62f, 0.10f, 1.0f};

void Kit(eng::GameObject& o, int id, int coin) {
    auto kit = std::make_shared<MissionKit>();
    kit->missionID = id;
    kit->successCoin = coin;
    o.AddComponent(kit);
}

// A flag on a pole, `height` m tall: a look only.
eng::ObjectRef Flag(eng::World& world, eng::GameObject* parent, const std::string& name, const glm::vec3& at,
                    float height) {
    eng::GameObject& flag =
        AddMergedLook(world, parent, name,
                      {{"cylinder", glm::vec3(0.0f, height * 0.5f, 0.0f), glm::vec3(0.08f, height, 0.08f),
                        glm::vec4(0.9f, 0.9f, 0.9f, 1.0f)},
                       {"box", glm::vec3(0.0f, height - 0.3f, 0.45f), glm::vec3(0.04f, 0.5f, 0.9f), kFlag}});
    flag.transform().localPosition = at;
    return flag.shared_from_this();
}

void Wheel(eng::World& world, eng::GameObject& trailer, float side) {
    const built_parts::WheelSpec spec{0.42f,    0.3f,    0.35f,
                                      30000.0f, 3000.0f, glm::vec4(0.12f, 0.12f, 0.12f, 1.0f)};
    built_parts::Wheel(world, trailer, side < 0 ? "WheelL" : "WheelR", side < 0 ? "TyreL" : "TyreR",
                       glm::vec3(side * (kBedWidth * 0.5f + 0.2f), 0.0f, kAxle), spec);
}
struct Built {
    eng::ObjectRef trailer;
    eng::ObjectRef rearPin;  // where a second trailer hitches on
};

// The trailer's pose with its hitch at `hitch`, heading along `forward`
// and pitched so its axle stands on the ground as well: a trailer waiting on
// a slope neither floats nor digs its bed (and its load) into the hill.
glm::quat Pose(const LevelTerrain& terrain, const glm::vec3& hitch, const glm::vec3& forward) {
    const glm::vec3 axle = hitch + forward * kAxle;
    const glm::vec3 onGround(axle.x, terrain.HeightAt(axle.x, axle.z) + kHitchHeight, axle.z);
    return glm::quatLookAt(-glm::normalize(hitch - onGround), glm::vec3(0.0f, 1.0f, 0.0f));
}

Built Trailer(eng::World& world, eng::GameObject& level, const LevelPlace& at, const glm::quat& pose, int id,
              const LevelTrailer& t, eng::ObjectRef dropOff, eng::ObjectRef dropFlag) {
    eng::GameObject& trailer = Part(world, &level, "Trailer_" + std::to_string(id), at.position);
    trailer.transform().SetRotation(pose);
    const float bedMid = kBedFront - kBedLength * 0.5f;
    eng::GameObject& bed = Part(world, &trailer, "Bed", glm::vec3(0.0f, -0.15f, bedMid));
    // Rough boards; the one collider of this grip, so scripts find the bed by it.
    Box(bed, glm::vec3(kBedWidth, 0.2f, kBedLength), glm::vec3(0.0f)).friction = kBedFriction;
    // Rails round the bed: colliders of the trailer's body, and their looks.
    const struct {
        const char* name;
        glm::vec3 at, size;
    } rails[] = {
        {"RailL", {-kBedWidth * 0.5f, kRail * 0.5f - 0.05f, bedMid}, {0.08f, kRail, kBedLength}},
        {"RailR", {kBedWidth * 0.5f, kRail * 0.5f - 0.05f, bedMid}, {0.08f, kRail, kBedLength}},
        {"RailF", {0.0f, kRail * 0.5f - 0.05f, kBedFront}, {kBedWidth, kRail, 0.08f}},
        {"RailB", {0.0f, kRail * 0.5f - 0.05f, kBedFront - kBedLength}, {kBedWidth, kRail, 0.08f}},
    };
    for (const auto& r : rails) {
        eng::GameObject& rail = Part(world, &trailer, r.name, r.at);
        Box(rail, r.size, glm::vec3(0.0f));
    }
    const float railY = kRail * 0.5f - 0.05f;
    AddMergedLook(world, &trailer, "Frame",
                  {{"box", {0.0f, -0.05f, kBedFront * 0.5f}, {0.16f, 0.12f, -kBedFront}, kFrame},
                   {"box", {0.0f, -0.15f, bedMid}, {kBedWidth, 0.2f, kBedLength}, kBed},
                   {"box", {-kBedWidth * 0.5f, railY, bedMid}, {0.08f, kRail, kBedLength}, kFrame},
                   {"box", {kBedWidth * 0.5f, railY, bedMid}, {0.08f, kRail, kBedLength}, kFrame},
                   {"box", {0.0f, railY, kBedFront}, {kBedWidth, kRail, 0.08f}, kFrame},
                   {"box", {0.0f, railY, kBedFront - kBedLength}, {kBedWidth, kRail, 0.08f}, kFrame}});
    // Delivery is judged at the nose, so the trailer counts as in the moment it arrives.
    Box(Part(world, &trailer, "Nose", glm::vec3(0.0f, 0.0f, -0.3f)), glm::vec3(0.6f), glm::vec3(0.0f), true);
    Wheel(world, trailer, -1.0f);
    Wheel(world, trailer, 1.0f);

    auto body = std::make_shared<eng::Rigidbody>();
    body->mass = 350.0f;
    body->angularDrag = 0.5f;
    trailer.AddComponent(body);
    Kit(trailer, id, t.coin);
    // A ball hitch: yaw round the truck, some pitch over crests, a little roll.
    auto hinge = std::make_shared<eng::ConfigurableJoint>();
    hinge->angularXMotion = eng::ConfigurableJoint::Limited;
    hinge->lowAngularXLimit = -35.0f;
    hinge->highAngularXLimit = 35.0f;
    hinge->angularYMotion = eng::ConfigurableJoint::Limited;
    hinge->angularYLimit = 80.0f;
    hinge->angularZMotion = eng::ConfigurableJoint::Limited;
    hinge->angularZLimit = 25.0f;
    trailer.AddComponent(hinge);

    auto dorse = std::make_shared<Dorse>();
    dorse->finishTarget = dropOff;
    dorse->finishFlag = dropFlag;
    dorse->startFlag = Flag(world, &trailer, "StartFlag", glm::vec3(kBedWidth * 0.5f, 0.0f, bedMid), 3.2f);
    for (int i = 0; i < t.cargo; ++i) {
        const float x = (i % 2 == 0 ? -1.0f : 1.0f) * (kBedWidth * 0.25f);
        const float z = kBedFront - 0.6f - static_cast<float>(i / 2) * (kCrate + 0.35f);
        const glm::vec3 local(x, -0.05f + kCrate * 0.5f + 0.02f, z);
        eng::GameObject& crate =
            Part(world, &level, "Crate_" + std::to_string(id) + "_" + std::to_string(i), glm::vec3(0.0f));
        crate.transform().SetPosition(trailer.transform().TransformPoint(local));
        crate.transform().SetRotation(pose);
        auto c = std::make_shared<eng::BoxCollider>();
        c->size = glm::vec3(kCrate);
        c->friction = 0.7f;
        crate.AddComponent(c);
        AddLook(crate, "box", glm::vec3(kCrate), kCrateWood);
        auto rb = std::make_shared<eng::Rigidbody>();
        rb->mass = 35.0f;
        rb->isKinematic = t.bonus;  // bonus crates wait still until a trailer is hitched
        crate.AddComponent(rb);
        Kit(crate, id, 0);
        if (t.bonus)
            crate.AddComponent(std::make_shared<BonusLoad>());
        else
            crate.AddComponent(std::make_shared<LoadItem>());
        dorse->cargo.push_back(crate.shared_from_this());
    }
    trailer.AddComponent(dorse);

    eng::GameObject& coupling = Part(world, &trailer, "Coupling", glm::vec3(0.0f));
    coupling.SetTag("JointConnector");
    Box(coupling, glm::vec3(1.4f, 1.4f, 1.2f), glm::vec3(0.0f), true);
    auto connector = std::make_shared<JointConnector>();
    connector->kasaJoint = hinge;
    connector->dorse = trailer.shared_from_this();
    // Beside the drawbar, low: over it the pole would stand in the chase camera's line to the truck.
    connector->pointFlag =
        Flag(world, &coupling, "PointFlag", glm::vec3(kBedWidth * 0.5f + 0.3f, -0.7f, -0.8f), 1.8f);
    coupling.AddComponent(connector);

    // A pin at the tail, for a second trailer behind this one.
    eng::GameObject& pin =
        Part(world, &trailer, "JointPin", glm::vec3(0.0f, 0.0f, kBedFront - kBedLength - 0.35f));
    Box(pin, glm::vec3(0.5f), glm::vec3(0.0f), true);
    pin.AddComponent(std::make_shared<JointPin>());
    return {trailer.shared_from_this(), pin.shared_from_this()};
}

// The drop-off: a trigger across the road with its flag and a mark on the ground.
eng::GameObject& DropOff(eng::World& world, eng::GameObject& level, const LevelData& data,
                         const LevelPlace& at, int id, bool bonus) {
    eng::GameObject& point =
        Part(world, &level, (bonus ? "BonusEnd_" : "DropOff_") + std::to_string(id), at.position);
    point.transform().SetLocalEulerAngles(glm::vec3(0.0f, at.yaw, 0.0f));
    point.SetTag(bonus ? "EndBonusPoint" : "EndMissionPoint");
    Box(point, glm::vec3(data.roadWidth + 8.0f, 5.0f, 16.0f), glm::vec3(0.0f, 2.5f, 0.0f), true);
    Kit(point, id, 0);
    AddLook(Part(world, &point, "Mark", glm::vec3(0.0f, 0.06f, 0.0f)), "box",
            glm::vec3(data.roadWidth - 1.0f, 0.02f, 14.0f), glm::vec4(0.95f, 0.75f, 0.2f, 0.5f));
    return point;
}

}  // namespace

void BuildMissions(eng::GameObject& level, const LevelData& data, const LevelTerrain& terrain) {
    if (data.trailers.empty()) return;
    eng::World& world = level.world();
    level.AddComponent(std::make_shared<TruckHitch>());
    level.AddComponent(std::make_shared<HaulCamera>());
    std::vector<eng::ObjectRef> trailers;
    eng::ObjectRef previousPin;
    float previousAt = 0.0f;
    int missions = 0;
    bool bonus = false;
    for (size_t i = 0; i < data.trailers.size(); ++i) {
        const LevelTrailer& t = data.trailers[i];
        const int id = static_cast<int>(i) + 1;
        // By default just past the finish line: the truck finishes, its load rolls in after it.
        const float deliver = t.deliver >= 0.0f ? t.deliver : FinishDistance(data) + 4.4f;
        eng::GameObject& drop =
            DropOff(world, level, data, PlaceOnRoute(data, terrain, deliver, 0.0f), id, t.bonus);
        const LevelPlace side = PlaceOnRoute(data, terrain, deliver, data.roadWidth * 0.5f + 1.0f);
        eng::ObjectRef flag = Flag(world, &level, "DropFlag_" + std::to_string(id), side.position, 4.0f);
        // A trailer set down right behind the one before waits on that one's tail pin.
        float at = t.at;
        LevelPlace place = PlaceOnRoute(data, terrain, at, 0.0f, kHitchHeight);
        if (previousPin && at > previousAt - (kBedLength - kBedFront) - 2.0f) {
            at = previousAt - (kBedLength - kBedFront) - 0.35f;
            place.position = previousPin->transform().position();
        }
        const Built built = Trailer(world, level, place, Pose(terrain, place.position, place.forward), id, t,
                                    drop.shared_from_this(), flag);
        trailers.push_back(built.trailer);
        previousPin = built.rearPin;
        previousAt = at;
        missions += t.bonus ? 0 : 1;
        bonus = bonus || t.bonus;
    }
    {
        auto nav = std::make_shared<MissionNavigation>();
        eng::GameObject& arrow =
            AddMergedLook(world, &level, "MissionArrow",
                          {{"box", {0.0f, 0.0f, -0.3f}, {0.3f, 0.15f, 1.0f}, kFlag},
                           {"cone", {0.0f, 0.0f, 0.45f}, {0.8f, 0.7f, 0.3f}, kFlag, {90.0f, 0.0f, 0.0f}}});
        nav->pointer = arrow.shared_from_this();
        level.AddComponent(nav);
    }
    if (missions > 0)
        if (MissionGUI* gui = world.FindObjectOfType<MissionGUI>(true)) {
            gui->missionCount = missions;
            gui->trailers = trailers;
            gui->gameObject().SetActive(true);
        }
    if (bonus)
        if (GUIBonusLevel* hud = world.FindObjectOfType<GUIBonusLevel>(true))
            hud->gameObject().SetActive(true);
}
