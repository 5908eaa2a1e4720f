#include <cstdio>

#include "engine/core/log.h"
#include "engine/render/renderer.h"

namespace eng {

bool Renderer::ReloadGpu(std::chrono::steady_clock::time_point since, std::string& error) {
    ENG_ASSERT_THREAD(thread_, "Renderer::ReloadGpu");
    if (!backend_->draws()) return true;
    // Nothing the backend held survives; what dies from here on is not its to free.
    {
        std::lock_guard<std::mutex> lock(releasedMutex_);
        released_.clear();
    }
    uploaded_.clear();
    // A serial no renderer had: every mesh finds itself not uploaded and goes
    // up again from the arrays it keeps, the dynamic ones (skid marks, ropes)
    // as they stand now.
    serial_ = NewSerial();
    if (!backend_->Reload(error)) return false;
    reloading_ = true;
    reloadSince_ = since;
    return true;
}

void Renderer::FinishReload(const RenderStats& stats) {
    reloading_ = false;
    lastReloadSeconds_ =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - reloadSince_).count();
    char line[160];
    std::snprintf(line, sizeof line, "render: GPU resources reloaded in %.1f ms (%d meshes uploaded again)",
                  lastReloadSeconds_ * 1000.0, stats.meshUploads);
    log::Info(line);
}

}  // namespace eng
