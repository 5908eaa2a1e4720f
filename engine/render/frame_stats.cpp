#include "engine/render/frame_stats.h"

namespace eng {
namespace {

// An item whose mesh has no triangles is skipped by the backend, not drawn empty.
void CountItems(const std::vector<DrawItem>& items, RenderStats& stats) {
    for (const DrawItem& item : items) {
        const size_t triangles = item.mesh ? item.mesh->triangleCount() : 0;
        if (triangles == 0) continue;
        ++stats.drawCalls;
        stats.triangles += static_cast<int64_t>(triangles);
    }
}

}  // namespace

// Keep in step with GlBackend::Draw: the windowed figures and these must agree.
RenderStats CountSceneDraws(const FrameData& frame) {
    RenderStats stats;
    if (frame.environment.shadows) CountItems(frame.shadowCasters, stats);
    for (const CameraView& view : frame.cameras) {
        stats.drawItems += static_cast<int>(view.opaque.size() + view.transparent.size());
        if (view.clearFlags != "color" && view.clearFlags != "depth" && view.clearFlags != "nothing") {
            ++stats.drawCalls;  // the sky: one full-screen triangle
            ++stats.triangles;
        }
        CountItems(view.opaque, stats);
        CountItems(view.transparent, stats);
        if (!view.billboards.empty()) {
            ++stats.drawCalls;
            stats.triangles += static_cast<int64_t>(view.billboards.size() / 3);
        }
    }
    return stats;
}

}  // namespace eng
