#include "game/level/winch/winch_bank.h"

#include <cmath>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/data/json_reader.h"
#include "engine/physics/shape_colliders.h"
#include "game/content/static_props.h"
#include "game/content/surfaces.h"
#include "game/level/winch/linerenderscript.h"
#include "game/level/winch/move_towards_object.h"

namespace {

constexpr float kStuckBack = 2.0f;     // m before the foot where a truck stops against the climb
constexpr float kLandingAhead = 3.5f;  // m past the crest where the pull sets it down
constexpr float kLandingLift = 1.2f;   // m over the top where it is let go
const glm::vec4 kBank{0.50f, 0.44f, 0.36f, 1.0f};
const glm::vec4 kPost{0.36f, 0.25f, 0.16f, 1.0f};

}  // namespace

void ReadWinchBanks(eng::JsonSection& level, std::vector<WinchBankData>& out) {
    if (!level.Has("winch")) {
        level.Find("winch");
        return;
    }
    const nlohmann::json& banks = level.List("winch", 1, 8, "a list of banks");
    for (size_t i = 0; i < banks.size(); ++i) {
        eng::JsonSection b(banks[i], eng::JsonPath(level.At("winch"), i));
        WinchBankData bank;
        bank.at = b.Number("at", 0.0f, 1.0e5f);
        bank.height = b.Number("height", 1.0f, 20.0f, bank.height);
        bank.slope = b.Number("slope", 10.0f, 60.0f, bank.slope);
        bank.top = b.Number("top", 6.0f, 60.0f, bank.top);
        bank.descent = b.Number("descent", 5.0f, 30.0f, bank.descent);
        bank.offset = b.Number("offset", -20.0f, 20.0f, bank.offset);
        b.Done();
        out.push_back(bank);
    }
}

eng::GameObject& BuildWinchBank(eng::World& world, eng::GameObject& level, const RoadFrame& road,
                                const WinchBankData& bank) {
    const glm::vec3 base = road.onGround(bank.at, 0.0f);
    const glm::vec2 d2 = road.direction(bank.at);
    const glm::vec3 along(d2.x, 0.0f, d2.y);
    const float yaw = glm::degrees(std::atan2(d2.x, d2.y));
    const float up = glm::radians(bank.slope), down = glm::radians(bank.descent);
    const float climb = bank.height / std::tan(up), fall = bank.height / std::tan(down);
    const float width = road.width + 10.0f;  // room either side for a truck set down askew
    eng::ObjectRef root = world.CreateObject("WinchBank", &level);
    // Ramps as the level's own: a box a metre thick whose top face is the slope.
    AddStaticBox(
        world, root.get(), "Climb", surface_tag::kWinch,
        base + along * (climb * 0.5f) + glm::vec3(0.0f, bank.height * 0.5f - 0.5f * std::cos(up), 0.0f),
        glm::vec3(width, 1.0f, std::hypot(climb, bank.height)), glm::vec3(-bank.slope, yaw, 0.0f), kBank);
    AddStaticBox(world, root.get(), "Top", "Untagged",
                 base + along * (climb + bank.top * 0.5f) + glm::vec3(0.0f, bank.height - 0.5f, 0.0f),
                 glm::vec3(width, 1.0f, bank.top + 0.4f), glm::vec3(0.0f, yaw, 0.0f), kBank);
    AddStaticBox(world, root.get(), "Descent", "Untagged",
                 base + along * (climb + bank.top + fall * 0.5f) +
                     glm::vec3(0.0f, bank.height * 0.5f - 0.5f * std::cos(down), 0.0f),
                 glm::vec3(width, 1.0f, std::hypot(fall, bank.height)), glm::vec3(bank.descent, yaw, 0.0f),
                 kBank);

    // The post stands where a straight pull from a truck stuck at the foot
    // ends with the truck over the top: the stop distance short of the post
    // lies past the crest and a little above the top, so it drops onto it.
    const glm::vec2 stuck(-kStuckBack, 0.0f), landing(climb + kLandingAhead, bank.height + kLandingLift);
    const glm::vec2 tie = landing + glm::normalize(landing - stuck) * MoveTowardsObject::kStopDistance;
    const glm::vec3 side(along.z, 0.0f, -along.x);  // the road's right
    const float high = tie.y - bank.height;         // over the top
    eng::ObjectRef post = world.CreateObject("WinchPost", root.get());
    post->SetTag(surface_tag::kWinch);
    post->transform().SetPosition(base + along * tie.x + side * bank.offset + glm::vec3(0.0f, tie.y, 0.0f));
    auto collider = std::make_shared<eng::CapsuleCollider>();
    collider->radius = 0.35f;
    collider->height = high + 0.6f;
    collider->center = glm::vec3(0.0f, -high * 0.5f + 0.3f, 0.0f);
    post->AddComponent(collider);
    eng::ObjectRef look = world.CreateObject("Look", post.get());
    look->transform().localPosition = collider->center;
    AddLook(*look, "cylinder", glm::vec3(0.7f, high + 0.6f, 0.7f), kPost);
    AddWinchRope(*post);
    if (auto* script = post->GetComponent<Linerenderscript>()) script->PointAlongline = glm::vec3(0.0f);
    return *post;
}
