/*
 * Stands in for a GPU backend in headless runs: meshes and 3D frames are ignored, while the canvas
 * keeps enough state to count what the UI would cost. Quads drawn during a frame add to the batch
 * and quad counters, and DrawCanvas flushes those into the frame's stats and starts again from
 * zero. Texture handles outlive the flush; clips do not.
 */
#include <algorithm>
#include <unordered_set>
#include <vector>

#include "engine/render/backend.h"

namespace eng {
namespace {

class NullCanvas : public Canvas2D {
  public:
    NullCanvas(int width, int height) : size_(static_cast<float>(width), static_cast<float>(height)) {}

    // Hands out handles from 1 upwards, so 0 is free to mean both a refused texture and an
    // untextured quad. The pixels are checked for null but not read.
    TextureHandle CreateTexture(int width, int height, const uint8_t* rgba8) override {
        if (width <= 0 || height <= 0 || !rgba8) return 0;
        live_.insert(next_);
        return next_++;
    }
    TextureHandle CreateCoverageTexture(int width, int height, const uint8_t* alpha8) override {
        return CreateTexture(width, height, alpha8);  // nothing is read: no RGBA copy
    }
    void UpdateTexture(TextureHandle, int, int, const uint8_t*) override {}
    void UpdateTextureRows(TextureHandle, int, int, const uint8_t*, int, int) override {}
    void DestroyTexture(TextureHandle texture) override { live_.erase(texture); }
    // Batched as the GL canvas batches (a new call where the texture or the
    // clip changes), so headless runs count the HUD's draw calls too.
    void DrawQuad(const Rect2D&, TextureHandle texture, const glm::vec4&, const glm::vec4&) override {
        // A destroyed or unknown handle counts as untextured, so such a quad can share a batch
        // with plain ones.
        const TextureHandle tex = live_.count(texture) ? texture : 0;
        const bool clipped = !clips_.empty();
        const Rect2D clip = clipped ? clips_.back() : Rect2D{};
        // Nothing shows through an empty clip, so the quad is not counted and the current batch
        // stays open for the next one.
        if (clipped && (clip.w <= 0 || clip.h <= 0)) return;
        // Clip rectangles are compared by value, so popping a clip and pushing an equal one keeps
        // the batch. Under one clip, textures 1, 1, 2, 1 make three batches.
        const bool sameClip = batches_ > 0 && lastClipped_ == clipped &&
                              (!clipped || (lastClip_.x == clip.x && lastClip_.y == clip.y &&
                                            lastClip_.w == clip.w && lastClip_.h == clip.h));
        if (batches_ == 0 || tex != lastTexture_ || !sameClip) ++batches_;
        lastTexture_ = tex;
        lastClipped_ = clipped;
        lastClip_ = clip;
        ++queued_;
    }
    // Turning a quad changes neither its texture nor its clip, so it batches like an upright one.
    void DrawQuadTurned(const Rect2D& rect, float, TextureHandle texture, const glm::vec4& uv,
                        const glm::vec4& colour) override {
        DrawQuad(rect, texture, uv, colour);
    }
    // Narrows the new clip to the one around it, so the top of the stack alone is the area in
    // effect. Inside 0, 0, 100, 100, a clip of 80, 80, 50, 50 becomes 80, 80, 20, 20; one wholly
    // outside gets a size of 0.
    void PushClip(const Rect2D& rect) override {
        Rect2D r = rect;
        if (!clips_.empty()) {
            const Rect2D& o = clips_.back();
            const float x0 = std::max(r.x, o.x), y0 = std::max(r.y, o.y);
            const float x1 = std::min(r.x + r.w, o.x + o.w), y1 = std::min(r.y + r.h, o.y + o.h);
            r = {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
        }
        // Pushed even when empty, so that each PopClip still matches its PushClip.
        clips_.push_back(r);
    }
    void PopClip() override {
        if (!clips_.empty()) clips_.pop_back();
    }
    glm::vec2 size() const override { return size_; }
    size_t queuedQuads() const override { return queued_; }

    void Resize(int width, int height) { size_ = {static_cast<float>(width), static_cast<float>(height)}; }
    // Adds to the stats rather than setting them, at two triangles a quad. Clearing the clips
    // keeps a push left open from cutting into the next frame.
    void Flush(RenderStats& stats) {
        stats.drawCalls += batches_;
        stats.triangles += static_cast<int64_t>(queued_) * 2;
        queued_ = 0;
        // Zero makes the next quad open a batch, whatever texture and clip were last used.
        batches_ = 0;
        clips_.clear();
    }

  private:
    glm::vec2 size_;
    TextureHandle next_ = 1;
    std::unordered_set<TextureHandle> live_;
    size_t queued_ = 0;
    int batches_ = 0;
    TextureHandle lastTexture_ = 0;
    bool lastClipped_ = false;
    Rect2D lastClip_;
    std::vector<Rect2D> clips_;
};

class NullBackend : public RenderBackend {
  public:
    NullBackend(int width, int height) : canvas_(width, height) {}
    // False makes Renderer::Render skip the draw lists and mesh uploads and go straight to
    // DrawCanvas.
    bool draws() const override { return false; }
    void UploadMesh(uint32_t, const Mesh&) override {}
    void DestroyMesh(uint32_t) override {}
    void Draw(const FrameData&, RenderStats&) override {}
    Canvas2D& canvas() override { return canvas_; }
    void Resize(int width, int height) override { canvas_.Resize(width, height); }
    void RedrawCanvas(int, int, RenderStats&) override {}
    // Takes the new size first, so UI code that asks the canvas for its size afterwards sees this
    // frame's.
    void DrawCanvas(int width, int height, RenderStats& stats) override {
        canvas_.Resize(width, height);
        canvas_.Flush(stats);
    }

  private:
    NullCanvas canvas_;
};

}  // namespace

std::unique_ptr<RenderBackend> MakeNullBackend(int width, int height) {
    return std::make_unique<NullBackend>(width, height);
}

}  // namespace eng
