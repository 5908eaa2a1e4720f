#include "game/autopilot/autopilot.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/data/registry.h"
#include "engine/input/keyboard.h"
#include "engine/physics/rigidbody.h"
#include "game/challenges/ground/ground_change.h"
#include "game/content/surfaces.h"
#include "game/level/build/route_path.h"
#include "game/level/flow/input_manager.h"
#include "game/level/flow/start_finish_lines.h"
#include "game/level/truck/level_car_loader.h"

void Autopilot::Engage(bool on) {
    if (engaged != on) eng::log::Info(on ? "autopilot on" : "autopilot off");
    engaged = on;
}

namespace {

// The component FindObjectOfType found last time while it is still live and
// active, so the scene is walked again only once it is not.
template <class T>
std::shared_ptr<T> Cached(const eng::World& world, std::weak_ptr<T>& cache) {
    std::shared_ptr<T> held = cache.lock();
    if (held && held->alive() && held->gameObject().activeInHierarchy()) return held;
    T* found = world.FindObjectOfType<T>();
    held = found ? std::static_pointer_cast<T>(found->shared_from_this()) : nullptr;
    cache = held;
    return held;
}

}  // namespace

std::span<const glm::vec3> Autopilot::Route() {
    loop_ = false;
    if (const auto path = Cached(world(), path_); path && !path->points.empty()) {
        loop_ = path->loop;
        return path->points;
    }
    if (const auto finish = Cached(world(), finish_)) {
        finishPoint_ = finish->transform().position();
        return {&finishPoint_, 1};
    }
    return {};
}

bool Autopilot::Wading() {
    std::shared_ptr<GroundChange> ground = ground_.lock();
    if (!ground || !ground->alive() || !ground->gameObject().activeInHierarchy()) {
        GroundChange* found = GroundChange::Of(world());
        ground = found ? std::static_pointer_cast<GroundChange>(found->shared_from_this()) : nullptr;
        ground_ = ground;
    }
    return ground && ground->groundname == surface_tag::kWater;
}

void Autopilot::Release() {
    if (!driving_) return;
    driving_ = false;
    if (InputManager_* hud = InputManager_::im.get(); hud && hud->alive()) {
        hud->Brake_Accel_Release();
        hud->Left_Right_Release();
    }
}

void Autopilot::Update() {
    if (const auto* keys = world().service<eng::Keyboard>(); keys && keys->WentDown(eng::Key::F8))
        Engage(!engaged);
    InputManager_* hud = InputManager_::im.get();
    const auto loader = LevelCarLoader::Instance;
    const eng::ObjectRef truck = loader && loader->alive() ? loader->ActiveCar : nullptr;
    if (!engaged || !hud || !hud->alive() || !truck || !truck->alive()) {
        Release();
        return;
    }
    const std::span<const glm::vec3> route = Route();
    if (route.empty()) {
        Release();
        return;
    }
    driving_ = true;
    const float dt = static_cast<float>(world().time().deltaTime());
    const eng::Transform& t = truck->transform();
    const glm::vec3 pos = t.position();
    auto flat = [](glm::vec3 v) { return glm::vec3(v.x, 0.0f, v.z); };

    // Advance past every point already reached (a respawn can skip several).
    const int count = static_cast<int>(route.size());
    waypoint = std::min(waypoint, count - 1);
    for (int passed = 0;
         passed < count && glm::length(flat(route[static_cast<size_t>(waypoint)] - pos)) < reachRadius;
         ++passed) {
        if (waypoint + 1 < count)
            ++waypoint;
        else if (loop_)
            waypoint = 0;
        else
            break;
    }
    if (waypoint != progressWaypoint_) {
        progressWaypoint_ = waypoint;
        backOuts_ = 0;
    }
    // On its roof, or backed out again and again at one spot: what a player
    // does then is press the HUD's reset button, and so does the autopilot.
    upsideTime_ = t.up().y < 0.2f ? upsideTime_ + dt : 0.0f;
    if (upsideTime_ > 2.0f || backOuts_ >= kBackOutsBeforeReset) {
        upsideTime_ = 0.0f;
        backOuts_ = 0;
        reverseTime_ = 0.0f;
        stuckTime_ = 0.0f;
        loader->ResetToRoad();
        return;
    }
    const glm::vec3 to = flat(route[static_cast<size_t>(waypoint)] - pos);
    const glm::vec3 forward = glm::normalize(flat(t.forward()) + glm::vec3(0, 0, 1e-6f));
    const glm::vec3 right = glm::vec3(forward.z, 0.0f, -forward.x);
    const float angle = std::atan2(glm::dot(to, right), glm::dot(to, forward));  // + = target on the right

    const auto* body = truck->GetComponent<eng::Rigidbody>();
    const float speed = body ? glm::dot(body->velocity(), t.forward()) : 0.0f;
    if (const auto path = path_.lock(); path && haul_.Drive(path->gameObject(), *hud, *truck, speed)) return;

    // Stuck against something: back out with the wheels turned the other way.
    if (reverseTime_ > 0.0f) {
        reverseTime_ -= dt;
        hud->brake_down();
        if (angle > 0)
            hud->Left_down();
        else
            hud->Right_down();
        return;
    }
    stuckTime_ = std::abs(speed) < 0.4f && hud->_Acceleration ? stuckTime_ + dt : 0.0f;
    if (stuckTime_ > 2.5f) {
        stuckTime_ = 0.0f;
        reverseTime_ = 1.5f;
        ++backOuts_;
        return;
    }

    constexpr float kDeadBand = 0.06f;  // radians either side of straight ahead
    if (angle > kDeadBand)
        hud->Right_down();
    else if (angle < -kDeadBand)
        hud->Left_down();
    else
        hud->Left_Right_Release();

    const float bend = std::min(1.0f, std::abs(angle) / 0.8f);
    float wanted = cruiseSpeed + (bendSpeed - cruiseSpeed) * bend;
    if (haul_.SpeedCap() > 0.0f) wanted = std::min(wanted, haul_.SpeedCap());
    // In a ford a careful driver keeps the pedal down instead of lifting off
    // and on: the revs stay up, and the water washes the mud off only while
    // the wheels are driven. With crates behind, the speed cap comes first.
    const bool hauling = haul_.SpeedCap() > 0.0f;
    if (speed > wanted + 2.0f)
        hud->brake_down();
    else if (speed > wanted && (hauling || !Wading()))
        hud->Brake_Accel_Release();
    else
        hud->accel_down();
}

void Autopilot::Register(eng::Registry& registry) {
    registry.Register<Autopilot>("Autopilot")
        .Static("engaged", &Autopilot::engaged)
        .Field("cruiseSpeed", &Autopilot::cruiseSpeed)
        .Field("bendSpeed", &Autopilot::bendSpeed)
        .Field("reachRadius", &Autopilot::reachRadius)
        .Field("waypoint", &Autopilot::waypoint)
        .Op("Engage", &Autopilot::Engage);
    registry.Register<RoutePath>("RoutePath")
        .Field("points", &RoutePath::points)
        .Field("loop", &RoutePath::loop);
}
