#include <vector>

#include "engine/render/backend.h"

namespace eng {
namespace {

class NullCanvas : public Canvas2D {
  public:
    NullCanvas(int width, int height) : size_(static_cast<float>(width), static_cast<float>(height)) {}

    TextureHandle CreateTexture(int width, int height, const uint8_t* rgba8) override {
        if (width <= 0 || height <= 0 || !rgba8) return 0;
        return next_++;
    }
    void UpdateTexture(TextureHandle, int, int, const uint8_t*) override {}
    void DestroyTexture(TextureHandle) override {}
    void DrawQuad(const Rect2D&, TextureHandle, const glm::vec4&, const glm::vec4&) override { ++queued_; }
    void DrawQuadTurned(const Rect2D&, float, TextureHandle, const glm::vec4&, const glm::vec4&) override {
        ++queued_;
    }
    void PushClip(const Rect2D&) override { ++depth_; }
    void PopClip() override {
        if (depth_ > 0) --depth_;
    }
    glm::vec2 size() const override { return size_; }
    size_t queuedQuads() const override { return queued_; }

    void Resize(int width, int height) { size_ = {static_cast<float>(width), static_cast<float>(height)}; }
    void Flush() {
        queued_ = 0;
        depth_ = 0;
    }

  private:
    glm::vec2 size_;
    TextureHandle next_ = 1;
    size_t queued_ = 0;
    int depth_ = 0;
};

class NullBackend : public RenderBackend {
  public:
    NullBackend(int width, int height) : canvas_(width, height) {}
    bool draws() const override { return false; }
    void UploadMesh(uint32_t, const Mesh&) override {}
    void DestroyMesh(uint32_t) override {}
    void Draw(const FrameData&, RenderStats&) override {}
    Canvas2D& canvas() override { return canvas_; }
    void Resize(int width, int height) override { canvas_.Resize(width, height); }
    void RedrawCanvas(int, int, RenderStats&) override {}
    void DrawCanvas(int width, int height, RenderStats&) override {
        canvas_.Resize(width, height);
        canvas_.Flush();
    }

  private:
    NullCanvas canvas_;
};

}  // namespace

std::unique_ptr<RenderBackend> MakeNullBackend(int width, int height) {
    return std::make_unique<NullBackend>(width, height);
}

}  // namespace eng
