#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/core/check.h"
#include "engine/render/backend.h"
#include "engine/render/canvas2d.h"
#include "engine/render/draw_list.h"

namespace eng {

class World;
class Registry;
class GameObject;

// The world's renderer, a service: world.service<Renderer>(). Each frame it
// builds the draw lists, uploads new and changed meshes (a dynamic mesh at
// most once per frame however often it changed), draws the cameras in depth
// order, then the UI canvas.
class Renderer {
  public:
    explicit Renderer(std::unique_ptr<RenderBackend> backend);
    ~Renderer();

    void Render(World& world, int width, int height);
    // The drawable size before the first frame (Render keeps it current).
    void Resize(int width, int height) { backend_->Resize(width, height); }
    // Draws the last frame again, unchanged (screenshots read a fresh back buffer).
    void Redraw();

    // What the shadows follow when the scene's RenderSettings names nothing
    // (the chase camera hands it the truck); null = in front of the camera.
    void SetShadowFocus(std::weak_ptr<GameObject> focus) { focus_ = std::move(focus); }

    // The GL context was lost and a new one is current (a phone back from the
    // background, or a driver told to lose it): the backend makes its GPU
    // objects again and every mesh is uploaded anew as frames draw it. The
    // time from `since` to the end of the next frame drawn is logged and kept.
    bool ReloadGpu(std::chrono::steady_clock::time_point since, std::string& error);
    // Seconds the last reload took up to its first frame; negative before one.
    double lastReloadSeconds() const { return lastReloadSeconds_; }

    const RenderStats& stats() const { return stats_; }
    Canvas2D& canvas() { return backend_->canvas(); }
    bool draws() const { return backend_->draws(); }
    // The last frame's draw lists (empty headless).
    const FrameData& lastFrame() const { return frame_; }
    // Meshes destroyed since the last frame whose backend copies the next
    // frame frees (always none headless).
    size_t pendingReleases() {
        std::lock_guard<std::mutex> lock(releasedMutex_);
        return released_.size();
    }

  private:
    void UploadMeshes(RenderStats& stats);
    void FinishReload(const RenderStats& stats);
    static uint64_t NewSerial();
    static void Released(void* self, uint32_t meshId);

    std::unique_ptr<RenderBackend> backend_;
    uint64_t serial_;
    RenderStats stats_;
    FrameData frame_;
    std::unordered_set<uint32_t> uploaded_;  // mesh ids the backend holds
    std::mutex releasedMutex_;               // meshes may die on a builder's thread
    std::vector<uint32_t> released_;
    std::weak_ptr<GameObject> focus_;
    bool reloading_ = false;
    std::chrono::steady_clock::time_point reloadSince_;
    double lastReloadSeconds_ = -1.0;
    check::OwnerThread thread_;  // the GL context's: a context is current on one thread
};

// Registers Camera, Light, RenderSettings, MeshRenderer, MeshFilter,
// LineRenderer and ParticleSystem.
void RegisterRenderTypes(Registry& registry);

}  // namespace eng
