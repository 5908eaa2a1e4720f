/*
 * Keeps a camera behind and above a target, level with the ground however the target pitches.
 * SetTarget measures the target once, derives sizeScale and puts the camera in place at full
 * share; after that LateUpdate calls the same Place with a small share per frame. The smoothed yaw
 * in heading_ carries over between frames. Place uses the target unchecked, so its callers test it
 * first.
 */
#include "game/controls/follow_camera_rig.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/world.h"
#include "engine/data/registry.h"
#include "game/controls/target_size.h"

namespace {

// Yaw from the ground part of the forward direction: 0 along +z, a quarter turn along +x. Place
// builds its back vector with the same convention, so the two must change together.
float TargetHeading(const eng::GameObject& target) {
    const glm::vec3 f = target.transform().forward();
    return std::atan2(f.x, f.z);
}

// A buggy may come a little closer; the biggest trucks stand well back, though
// not so far that the truck shrinks to a speck and hills come between.
constexpr float kMinScale = 0.75f;
constexpr float kMaxScale = 3.0f;

// Gives the short way round: from 170 to -170 degrees the difference is -340, which becomes +20.
float WrapPi(float a) {
    while (a > glm::pi<float>())
        a -= glm::two_pi<float>();
    while (a < -glm::pi<float>())
        a += glm::two_pi<float>();
    return a;
}

}  // namespace

// A radius of 5.2 against the reference 2.6 doubles the default distance to 15 m; a radius of 10
// would give 3.85 and is held at 3. A null target leaves the camera where it stands.
void FollowCameraRig::SetTarget(eng::ObjectRef newTarget) {
    target = std::move(newTarget);
    if (!target) return;
    const float radius = MeasureTarget(*target).radius();
    sizeScale = fitToTarget && radius > 0.0f && referenceRadius > 0.0f
                    ? std::clamp(radius / referenceRadius, kMinScale, kMaxScale)
                    : 1.0f;
    heading_ = TargetHeading(*target);
    Place(1.0f, 1.0f);
}

void FollowCameraRig::LateUpdate() {
    if (!target || !target->alive()) return;
    // Exponential smoothing: the same feel at any frame rate.
    const float dt = static_cast<float>(world().time().deltaTime());
    // At damping 4 a frame of 1/60 s covers about 6.5% of the gap, and two of them about 12.5%,
    // the same as one frame of 1/30 s.
    Place(1.0f - std::exp(-damping * dt), 1.0f - std::exp(-rotationDamping * dt));
}

void FollowCameraRig::Place(float positionShare, float headingShare) {
    heading_ += WrapPi(TargetHeading(*target) - heading_) * headingShare;
    const glm::vec3 at = target->transform().position();
    const glm::vec3 back(std::sin(heading_), 0.0f, std::cos(heading_));
    const glm::vec3 wanted = at - back * (distance * sizeScale) + glm::vec3(0.0f, height * sizeScale, 0.0f);
    const glm::vec3 pos = transform().position() + (wanted - transform().position()) * positionShare;
    transform().SetPosition(pos);
    // Aims from the smoothed position, not the wanted one, so the look point stays centred while
    // the camera catches up.
    const glm::vec3 look = at + glm::vec3(0.0f, lookHeight * sizeScale, 0.0f) - pos;
    if (glm::dot(look, look) > 1e-6f)
        transform().SetRotation(glm::quatLookAtLH(glm::normalize(look), glm::vec3(0, 1, 0)));
}

void FollowCameraRig::Register(eng::Registry& registry) {
    registry.Register<FollowCameraRig>("FollowCameraRig")
        .Field("target", &FollowCameraRig::target)
        .Field("distance", &FollowCameraRig::distance)
        .Field("height", &FollowCameraRig::height)
        .Field("lookHeight", &FollowCameraRig::lookHeight)
        .Field("damping", &FollowCameraRig::damping)
        .Field("rotationDamping", &FollowCameraRig::rotationDamping)
        .Field("fitToTarget", &FollowCameraRig::fitToTarget)
        .Field("referenceRadius", &FollowCameraRig::referenceRadius)
        .Field("sizeScale", &FollowCameraRig::sizeScale)
        .Op("SetTarget", &FollowCameraRig::SetTarget);
}
