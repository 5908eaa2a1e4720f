#include "game/challenges/effects/npc_generater.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/core/world.h"
#include "engine/data/registry.h"
#include "engine/data/resources.h"

namespace {

constexpr float kHalfWidth = 50.0f;  // m either side of the origin along x
constexpr float kHalfDepth = 15.0f;  // m along z
constexpr float kDropHeight = 15.0f;

// A uniform float in [lo, hi] from the world's generator, made by hand so a
// seed scatters the same on every standard library.
float Uniform(std::mt19937& random, float lo, float hi) {
    const double u = static_cast<double>(random()) / 4294967295.0;
    return lo + static_cast<float>(u) * (hi - lo);
}

}  // namespace

void NpcGenerater::Start() {
    const auto* registry = world().service<eng::Registry>();
    if (!Npc || !registry) return;
    std::mt19937& random = world().random();
    for (int i = 0; i < NpcCount; ++i) {
        const float x = Uniform(random, -kHalfWidth, kHalfWidth);
        const float z = Uniform(random, -kHalfDepth, kHalfDepth);
        const float heading = Uniform(random, 0.0f, 360.0f);
        eng::ObjectRef npc = eng::Clone(world(), *registry, *Npc);
        if (!npc) continue;
        npc->transform().SetPosition(glm::vec3(x, kDropHeight, z));
        npc->transform().SetRotation(glm::angleAxis(glm::radians(heading), glm::vec3(0, 1, 0)));
        npc->SetParent(&gameObject(), true);
        npc->SetActive(true);
    }
}

void NpcGenerater::Register(eng::Registry& registry) {
    registry.Register<NpcGenerater>("NpcGenerater")
        .Field("Npc", &NpcGenerater::Npc)
        .Field("NpcCount", &NpcGenerater::NpcCount);
}
