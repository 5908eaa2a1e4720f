#include "engine/render/frame_stats.h"

namespace eng {
namespace {

// One call per batch; a batch whose mesh has no triangles is skipped by the
// backend, not drawn empty.
void CountBatches(const std::vector<const DrawItem*>& items, const std::vector<DrawBatch>& batches,
                  RenderStats& stats) {
    for (const DrawBatch& b : batches) {
        const Mesh* mesh = b.count ? items[b.first]->mesh : nullptr;
        const size_t triangles = mesh ? mesh->triangleCount() : 0;
        if (triangles == 0) continue;
        ++stats.drawCalls;
        stats.triangles += static_cast<int64_t>(triangles * b.count);
    }
}

}  // namespace

// Keep in step with GlBackend::Draw: the windowed figures and these must agree.
RenderStats CountSceneDraws(const FrameData& frame) {
    RenderStats stats;
    if (frame.environment.shadows) CountBatches(frame.shadowCasters, frame.shadowBatches, stats);
    for (const CameraView& view : frame.cameras) {
        stats.drawItems += static_cast<int>(view.opaque.size() + view.transparent.size());
        if (view.clearFlags != "color" && view.clearFlags != "depth" && view.clearFlags != "nothing") {
            ++stats.drawCalls;  // the sky: one full-screen triangle
            ++stats.triangles;
        }
        CountBatches(view.opaque, view.opaqueBatches, stats);
        for (const DrawItem* item : view.transparent) {
            const size_t triangles = item->mesh ? item->mesh->triangleCount() : 0;
            if (triangles == 0) continue;
            ++stats.drawCalls;
            stats.triangles += static_cast<int64_t>(triangles);
        }
        if (!view.billboards.empty()) {
            ++stats.drawCalls;
            stats.triangles += static_cast<int64_t>(view.billboards.size() / 3);
        }
    }
    return stats;
}

}  // namespace eng
