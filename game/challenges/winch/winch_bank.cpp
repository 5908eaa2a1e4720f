#include "game/challenges/winch/winch_bank.h"

#include <cmath>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/physics/shape_colliders.h"
#include "game/challenges/winch/linerenderscript.h"
#include "game/challenges/winch/move_towards_object.h"
#include "game/content/static_props.h"
#include "game/content/surfaces.h"

namespace {

constexpr float kStuckBack = 2.0f;     // m before the foot where a truck stops against the climb
constexpr float kLandingAhead = 3.5f;  // m past the crest where the pull sets it down
constexpr float kLandingLift = 1.2f;   // m over the top where it is let go
const glm::vec4 kBank{0.50f, 0.44f, 0.36f, 1.0f};
const glm::vec4 kPost{0.36f, 0.25f, 0.16f, 1.0f};

}  // namespace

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
    // A trigger: the rope sets the truck down a stop distance short of the
    // post, its nose at the post, so a solid one would hold it on the top.
    // Taps still find it (winchSelect looks through triggers for anchors).
    auto collider = std::make_shared<eng::CapsuleCollider>();
    collider->isTrigger = true;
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
