#include "game/autopilot/winch_autopilot.h"

#include <glm/geometric.hpp>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/data/registry.h"
#include "engine/input/screen.h"
#include "engine/input/touch.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/shape_colliders.h"
#include "engine/render/camera.h"
#include "game/autopilot/autopilot.h"
#include "game/challenges/winch/move_towards_object.h"
#include "game/challenges/winch/winch_select.h"
#include "game/challenges/winch/winch_system.h"

namespace {
constexpr int64_t kFinger = 0x57494e43;  // the platform id of the autopilot's finger
}

// A pixel where a tap lands on the post: points up its collider from the
// foot, the first one on screen whose ray meets the post and nothing before it.
std::optional<glm::vec2> WinchAutopilot::VisiblePixel(const winchSelect& select,
                                                      const eng::GameObject& post) const {
    const auto* camera = world().FindObjectOfType<eng::Camera>();
    const auto* screen = world().service<eng::Screen>();
    const auto* collider = post.GetComponent<eng::CapsuleCollider>();
    if (!camera || !screen || !collider) return std::nullopt;
    const glm::vec3 centre = post.transform().TransformPoint(collider->center);
    const glm::vec3 up = post.transform().up();
    const float half = collider->height * 0.5f - collider->radius;
    for (int i = 0; i <= 8; ++i) {
        const glm::vec3 point = centre + up * (half * (static_cast<float>(i) / 4.0f - 1.0f));
        const glm::vec3 p = camera->WorldToScreenPoint(point, screen->size());
        if (p.z <= 0.0f || p.x < 0.0f || p.y < 0.0f || p.x >= screen->size().x || p.y >= screen->size().y)
            continue;
        const glm::vec2 touch(p.x, screen->size().y - p.y);  // touches count from the bottom-left
        if (select.AnchorAt(touch) == &post) return touch;
    }
    return std::nullopt;
}

void WinchAutopilot::Update() {
    auto* touches = world().service<eng::Touches>();
    if (!touches) return;
    if (fingerHeld_ > 0 && --fingerHeld_ == 0) touches->Up(kFinger, glm::vec2(0.0f));
    winchSystem* winch = winchSystem::Find(world());
    if (!Autopilot::engaged || !winch || !winch->currentCar || !winch->currentCar->alive() || fingerHeld_ > 0)
        return;
    eng::GameObject& car = *winch->currentCar;
    if (tappedFor_.lock().get() != &car) tapped_.reset();
    if (const auto* pull = car.GetComponent<MoveTowardsObject>(); pull && pull->enabled()) return;
    // A truck that still climbs drives on; one held at the foot reaches for the winch.
    const auto* body = car.GetComponent<eng::Rigidbody>();
    if (body && glm::length(body->velocity()) > stuckSpeed) return;
    const glm::vec3 at = car.transform().position();
    const auto* select = world().FindObjectOfType<winchSelect>();
    if (!select) return;
    for (eng::GameObject* post : world().FindGameObjectsWithTag("winchenable")) {
        if (post == tapped_.lock().get() || post->name != "WinchPost" || !winchSelect::IsAnchor(*post))
            continue;
        glm::vec3 gap = post->transform().position() - at;
        gap.y = 0.0f;
        if (glm::length(gap) > reach || glm::dot(gap, car.transform().forward()) <= 0.0f) continue;
        const std::optional<glm::vec2> pixel = VisiblePixel(*select, *post);
        if (!pixel) continue;  // off the screen or hidden: drive on
        touches->Down(kFinger, *pixel);
        fingerHeld_ = 2;
        tapped_ = post->shared_from_this();
        tappedFor_ = car.shared_from_this();
        return;
    }
}

void WinchAutopilot::Register(eng::Registry& registry) {
    registry.Register<WinchAutopilot>("WinchAutopilot").Field("reach", &WinchAutopilot::reach);
}
