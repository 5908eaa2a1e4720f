#include "engine/render/renderer.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace eng {

namespace {
uint64_t g_renderers = 0;  // main thread only
}

// A serial, not the address: a renderer made where an old one was must not
// take the old one's uploads for its own.
Renderer::Renderer(std::unique_ptr<RenderBackend> backend)
    : backend_(std::move(backend)), serial_(NewSerial()) {
    ENG_ASSERT(backend_, "Renderer: made without a backend (the null backend draws nothing)");
    Mesh::Watch(this, &Renderer::Released);
}

uint64_t Renderer::NewSerial() {
    return ++g_renderers;
}

Renderer::~Renderer() {
    Mesh::Unwatch(this);
    for (uint32_t id : uploaded_)
        backend_->DestroyMesh(id);
}

void Renderer::Released(void* self, uint32_t meshId) {
    auto* r = static_cast<Renderer*>(self);
    // A backend that draws nothing uploads nothing, and headless frames never
    // come round to empty the list: kept, it would grow with every mesh a
    // long run ever built.
    if (!r->backend_->draws()) return;
    std::lock_guard<std::mutex> lock(r->releasedMutex_);
    r->released_.push_back(meshId);
}

void Renderer::UploadMeshes(RenderStats& stats) {
    // Meshes that died leave the backend first.
    {
        std::lock_guard<std::mutex> lock(releasedMutex_);
        for (uint32_t id : released_)
            if (uploaded_.erase(id)) backend_->DestroyMesh(id);
        released_.clear();
    }
    // One upload per frame at most: the version is caught up here, and later
    // items with the same mesh find it current. The state lives on the mesh,
    // so a current mesh costs two comparisons.
    for (DrawItem& item : frame_.items) {
        Mesh& mesh = *item.mesh;
        if (mesh.uploadedBy == serial_ && mesh.uploadedVersion == mesh.version()) continue;
        if (mesh.uploadedBy != serial_) uploaded_.insert(mesh.renderId());
        backend_->UploadMesh(mesh.renderId(), mesh);
        ++mesh.uploadCount;
        mesh.uploadedBy = serial_;
        mesh.uploadedVersion = mesh.version();
        ++stats.meshUploads;
    }
}

void Renderer::Render(World& world, int width, int height) {
    ENG_ASSERT_THREAD(thread_, "Renderer::Render");
    ENG_ASSERT(width >= 0 && height >= 0, "Renderer::Render: a negative drawable size");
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
    if (reloading_) FinishReload(stats);
}

}  // namespace eng

namespace eng {

void Renderer::Redraw() {
    ENG_ASSERT_THREAD(thread_, "Renderer::Redraw");
    if (!backend_->draws()) return;
    RenderStats ignored;
    backend_->Draw(frame_, ignored);
    backend_->RedrawCanvas(frame_.width, frame_.height, ignored);
}

}  // namespace eng
