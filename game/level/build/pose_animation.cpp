#include "game/level/build/pose_animation.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/data/registry.h"

bool PoseAnimation::Sample(std::string_view name, float time) {
    if (name != clip) return false;
    normalizedTime = time;
    if (bone) bone->transform().SetLocalEulerAngles(from + (to - from) * time);
    return true;
}

void PoseAnimation::Register(eng::Registry& registry) {
    registry.Register<PoseAnimation>("PoseAnimation")
        .Field("clip", &PoseAnimation::clip)
        .Field("bone", &PoseAnimation::bone)
        .Field("from", &PoseAnimation::from)
        .Field("to", &PoseAnimation::to)
        .Field("normalizedTime", &PoseAnimation::normalizedTime);
}
