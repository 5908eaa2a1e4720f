/*
 * Keeps one registry of drawable components per world, filled by the components' own enable and
 * disable hooks. Mesh renderers remember their slot, which makes leaving quick but disturbs the
 * order; the other kinds use plain lists that keep it.
 */
#include "engine/render/render_registry.h"

#include <memory>
#include <unordered_map>

#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/line_renderer.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"

namespace eng {

RenderRegistry& RenderRegistry::Of(World& world) {
    // Looked up when a renderer is switched on or off and once per frame, not per item.
    static std::unordered_map<const World*, std::unique_ptr<RenderRegistry>> all;  // main thread only
    // The map holds pointers, so a registry stays at its address when other worlds are added.
    auto& slot = all[&world];
    if (!slot) slot = std::make_unique<RenderRegistry>();
    return *slot;
}

// Swap and pop: thousands of props leave at once when a level closes.
void RenderRegistry::Add(MeshRenderer& r) {
    // A slot of 0 or more means already listed, so a second Add changes nothing.
    if (r.registrySlot_ >= 0) return;
    r.registrySlot_ = static_cast<int>(meshes.size());
    meshes.push_back(&r);
}

void RenderRegistry::Remove(MeshRenderer& r) {
    const int slot = r.registrySlot_;
    // Covers a renderer that is not listed, or whose slot belongs to another world's registry.
    if (slot < 0 || slot >= static_cast<int>(meshes.size()) || meshes[static_cast<size_t>(slot)] != &r)
        return;
    MeshRenderer* last = meshes.back();
    meshes[static_cast<size_t>(slot)] = last;
    // This must come before the reset below: when r is itself the last entry, both lines write the
    // same field and it has to end at -1. With A, B, C listed, removing A moves C to slot 0.
    last->registrySlot_ = slot;
    meshes.pop_back();
    r.registrySlot_ = -1;
}

}  // namespace eng

namespace eng {

void Camera::OnEnable() {
    RenderRegistry::Add(RenderRegistry::Of(world()).cameras, this);
}
void Camera::OnDisable() {
    RenderRegistry::Remove(RenderRegistry::Of(world()).cameras, this);
}
// The first light is the sun, so one that is disabled and enabled again goes to the back and gives
// up that place to any other listed light.
void Light::OnEnable() {
    RenderRegistry::Add(RenderRegistry::Of(world()).lights, this);
}
void Light::OnDisable() {
    RenderRegistry::Remove(RenderRegistry::Of(world()).lights, this);
}
void RenderSettings::OnEnable() {
    RenderRegistry::Add(RenderRegistry::Of(world()).settings, this);
}
void RenderSettings::OnDisable() {
    RenderRegistry::Remove(RenderRegistry::Of(world()).settings, this);
}
void LineRenderer::OnEnable() {
    RenderRegistry::Add(RenderRegistry::Of(world()).lines, this);
}
void LineRenderer::OnDisable() {
    RenderRegistry::Remove(RenderRegistry::Of(world()).lines, this);
}
void ParticleSystem::OnEnable() {
    RenderRegistry::Add(RenderRegistry::Of(world()).particles, this);
}
void ParticleSystem::OnDisable() {
    RenderRegistry::Remove(RenderRegistry::Of(world()).particles, this);
}

}  // namespace eng
