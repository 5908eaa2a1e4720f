#include "engine/render/renderer.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace eng {

Renderer::Renderer(std::unique_ptr<RenderBackend> backend) : backend_(std::move(backend)) {}

Renderer::~Renderer() {
    for (auto& [mesh, slot] : meshes_)
        backend_->DestroyMesh(slot.id);
}

void Renderer::UploadMeshes(RenderStats& stats) {
    // Meshes nobody holds any more leave the backend first, so a new mesh at
    // a recycled address is never taken for the old one.
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        if (it->second.owner.expired()) {
            backend_->DestroyMesh(it->second.id);
            it = meshes_.erase(it);
        } else {
            ++it;
        }
    }
    auto prepare = [&](DrawItem& item) {
        auto [it, added] = meshes_.try_emplace(item.mesh.get());
        MeshSlot& slot = it->second;
        if (added) {
            slot.owner = item.mesh;
            slot.id = nextMeshId_++;
        }
        // One upload per frame at most: the version is caught up here, and
        // later items with the same mesh find it current.
        if (slot.version != item.mesh->version()) {
            backend_->UploadMesh(slot.id, *item.mesh);
            ++item.mesh->uploadCount;
            slot.version = item.mesh->version();
            ++stats.meshUploads;
        }
        item.meshId = slot.id;
    };
    for (auto& item : frame_.shadowCasters)
        prepare(item);
    for (auto& view : frame_.cameras) {
        for (auto& item : view.opaque)
            prepare(item);
        for (auto& item : view.transparent)
            prepare(item);
    }
}

void Renderer::Render(World& world, int width, int height) {
    RenderStats stats;
    if (!backend_->draws()) {
        // Headless: nothing is drawn, the canvas queue still empties each frame.
        backend_->DrawCanvas(width, height, stats);
        stats_ = stats;
        return;
    }
    const auto focus = focus_.lock();
    BuildFrame(world, width, height, frame_, focus.get());
    for (const auto& view : frame_.cameras)
        stats.drawItems += static_cast<int>(view.opaque.size() + view.transparent.size());
    UploadMeshes(stats);
    backend_->Draw(frame_, stats);
    backend_->DrawCanvas(width, height, stats);
    stats_ = stats;
}

}  // namespace eng

namespace eng {

void Renderer::Redraw() {
    if (!backend_->draws()) return;
    RenderStats ignored;
    backend_->Draw(frame_, ignored);
    backend_->RedrawCanvas(frame_.width, frame_.height, ignored);
}

}  // namespace eng
