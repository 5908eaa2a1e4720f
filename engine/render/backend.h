#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/render/canvas2d.h"
#include "engine/render/draw_list.h"

namespace eng {

// Draw statistics of the last frame.
struct RenderStats {
    int drawCalls = 0;
    int64_t triangles = 0;
    int meshUploads = 0;  // meshes (re-)uploaded this frame
    int drawItems = 0;    // items in the frame's draw lists, drawn or not
};

// Where frames go: OpenGL, or nowhere (headless). Meshes are known to a
// backend by an id the renderer hands out.
class RenderBackend {
  public:
    virtual ~RenderBackend() = default;
    virtual bool draws() const = 0;  // false: the renderer skips building frames
    virtual void UploadMesh(uint32_t id, const Mesh& mesh) = 0;
    virtual void DestroyMesh(uint32_t id) = 0;
    // Draws a frame; each item's mesh has been uploaded under item.meshId.
    virtual void Draw(const FrameData& frame, RenderStats& stats) = 0;
    virtual Canvas2D& canvas() = 0;
    // The drawable size, so the canvas reports it before the first frame.
    virtual void Resize(int width, int height) = 0;
    // Draws the queued canvas quads over the frame and clears the queue.
    virtual void DrawCanvas(int width, int height, RenderStats& stats) = 0;
    // The last canvas drawn, again (for a frame drawn twice).
    virtual void RedrawCanvas(int width, int height, RenderStats& stats) = 0;
    // The GL context went away and a new one is current: every name held is
    // dead (never to be deleted in the new context) and everything the
    // backend owns is made again. Meshes come back as the renderer uploads
    // them; canvas textures as their owners see the canvas's epoch change.
    virtual bool Reload(std::string& error) {
        (void)error;
        return true;
    }
};

// Nothing drawn, no GL: canvas calls are accepted and counted (draw calls as
// the GL canvas batches them, so headless runs know what the HUD costs).
std::unique_ptr<RenderBackend> MakeNullBackend(int width, int height);
// OpenGL 3.3 core (GLES 3.0 shaders); needs a current context. Null, with
// the reason in `error`, when shaders do not compile.
std::unique_ptr<RenderBackend> MakeGlBackend(std::string& error);

}  // namespace eng
