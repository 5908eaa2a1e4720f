/*
 * Re-poses a truck's visible linkages from the world positions of the parts they join. Each Update
 * stops unless all its references are set, moves the linkage to its anchor, stretches one part to
 * the measured span and last turns the linkage with LookAt. LookAt aims from where the object
 * stands at that moment, so the move has to come first.
 */
#include "game/content/linkages.h"

#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/data/registry.h"

void LookAt(eng::Transform& t, const glm::vec3& target) {
    const glm::vec3 d = target - t.position();
    const float len = glm::length(d);
    // A target this close leaves the rotation as it was: dividing by such a length would give no
    // usable direction.
    if (len < 1e-6f) return;
    const glm::vec3 dir = d / len;
    // Straight up or down has no yaw of its own: keep the object's right axis.
    const glm::vec3 up = std::abs(dir.y) > 0.999f ? glm::cross(t.right(), dir) : glm::vec3(0, 1, 0);
    t.SetRotation(glm::quatLookAtLH(dir, up));
}

void SuspensionSystem::Update() {
    if (!UP || !DOWN || !SPRING || !ConnectPoint) return;
    transform().SetPosition(ConnectPoint->transform().position());
    // The ends hang elsewhere in the truck, not under the linkage, so moving
    // its parts leaves them where they are: each world position, a walk up
    // the hierarchy, is worked out once.
    const glm::vec3 top = UP->transform().position(), bottom = DOWN->transform().position();
    // The stretched axis is the part's own: y here, x in Differential, z in CenterDifferential.
    // Ends 0.994 m apart give 0.994 / 0.497 = 2.
    SPRING->transform().localScale = glm::vec3(1.0f, glm::distance(top, bottom) / kLinkageModelLength, 1.0f);
    SPRING->transform().SetPosition(bottom);
    LookAt(transform(), top);
}

void Differential::Update() {
    if (!LEFT || !RIGHT || !SPRING || !CENTER) return;
    const glm::vec3 left = LEFT->transform().position(), right = RIGHT->transform().position();
    transform().SetPosition(left);
    const float d = glm::distance(left, right);
    SPRING->transform().localScale = glm::vec3(d / kLinkageModelLength, 1.0f, 1.0f);
    // Set along local z because LookAt below turns +z towards the right wheel: with wheels 1.8 m
    // apart the housing sits 0.9 m along. This needs CENTER to be a direct child of the linkage.
    CENTER->transform().localPosition = glm::vec3(0.0f, 0.0f, d * 0.5f);
    SPRING->transform().SetPosition(left);
    LookAt(transform(), right);
}

void CenterDifferential::Update() {
    if (!CENTER || !DIFF || !SHAFT || !ConnectPoint) return;
    transform().SetPosition(ConnectPoint->transform().position());
    // CENTER is only read here, while Differential places its own.
    const glm::vec3 centre = CENTER->transform().position(), diff = DIFF->transform().position();
    SHAFT->transform().localScale = glm::vec3(1.0f, 1.0f, glm::distance(centre, diff) / kLinkageModelLength);
    SHAFT->transform().SetPosition(centre);
    LookAt(transform(), diff);
}

// The strings are keys of their own: renaming a member does not rename them.
void RegisterLinkages(eng::Registry& registry) {
    registry.Register<SuspensionSystem>("SuspensionSystem")
        .Field("UP", &SuspensionSystem::UP)
        .Field("DOWN", &SuspensionSystem::DOWN)
        .Field("SPRING", &SuspensionSystem::SPRING)
        .Field("ConnectPoint", &SuspensionSystem::ConnectPoint);
    registry.Register<Differential>("Differential")
        .Field("LEFT", &Differential::LEFT)
        .Field("RIGHT", &Differential::RIGHT)
        .Field("SPRING", &Differential::SPRING)
        .Field("CENTER", &Differential::CENTER);
    registry.Register<CenterDifferential>("CenterDifferential")
        .Field("CENTER", &CenterDifferential::CENTER)
        .Field("DIFF", &CenterDifferential::DIFF)
        .Field("SHAFT", &CenterDifferential::SHAFT)
        .Field("ConnectPoint", &CenterDifferential::ConnectPoint);
}
