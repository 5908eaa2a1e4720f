#pragma once

#include <epoxy/gl.h>

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/backend.h"
#include "engine/render/canvas2d.h"

namespace eng::gl {

// The canvas on OpenGL: quads are batched while the texture and the clip
// stay the same, and drawn at the end of the frame.
class GlCanvas : public Canvas2D {
  public:
    GlCanvas() = default;
    ~GlCanvas() override;
    bool Init(std::string& error);

    TextureHandle CreateTexture(int width, int height, const uint8_t* rgba8) override;
    TextureHandle CreateCoverageTexture(int width, int height, const uint8_t* alpha8) override;
    void UpdateTexture(TextureHandle texture, int width, int height, const uint8_t* rgba8) override;
    void UpdateTextureRows(TextureHandle texture, int width, int height, const uint8_t* rows8, int firstRow,
                           int rows) override;
    void DestroyTexture(TextureHandle texture) override;
    void DrawQuad(const Rect2D& rect, TextureHandle texture, const glm::vec4& uv,
                  const glm::vec4& color) override;
    void DrawQuadTurned(const Rect2D& rect, float radians, TextureHandle texture, const glm::vec4& uv,
                        const glm::vec4& color) override;
    void PushClip(const Rect2D& rect) override;
    void PopClip() override;
    glm::vec2 size() const override { return size_; }
    size_t queuedQuads() const override { return quads_; }
    uint64_t textureEpoch() const override { return epoch_; }

    // After a lost context: drops every GL name unfreed (they died with it)
    // and starts a new epoch; Init then makes the canvas's own objects again.
    void ForgetContext();

    // Draws the queued quads and starts a new queue; Redraw draws the last
    // flushed ones again (a screenshot re-renders a finished frame).
    void Flush(int width, int height, RenderStats& stats);
    void Resize(int width, int height) { size_ = {static_cast<float>(width), static_cast<float>(height)}; }
    void Redraw(int width, int height, RenderStats& stats);

  private:
    struct Vertex {
        float x, y, u, v, r, g, b, a;
    };
    struct Batch {
        TextureHandle texture;  // resolved when drawn: a lost context leaves no dead GL name here
        bool clipped;
        Rect2D clip;
        size_t first, count;  // vertices
    };

    GLuint program_ = 0, vao_ = 0, vbo_ = 0, white_ = 0;
    GLint screenLoc_ = -1;
    struct Texture {
        GLuint name = 0;
        bool coverage = false;  // one byte a texel, read as white with it for alpha
    };
    std::unordered_map<TextureHandle, Texture> textures_;
    TextureHandle next_ = 1;  // never reused: a handle from before a loss stays dead
    uint64_t epoch_ = 0;
    void DrawBatches(int width, int height, RenderStats& stats);
    // Corners in the order top-left, top-right, bottom-right, bottom-left.
    void Emit(const glm::vec2 (&corners)[4], TextureHandle texture, const glm::vec4& uv,
              const glm::vec4& color);

    std::vector<Vertex> vertices_, lastVertices_;
    std::vector<Batch> batches_, lastBatches_;
    std::vector<Rect2D> clips_;
    size_t quads_ = 0;
    glm::vec2 size_{0.0f};
};

}  // namespace eng::gl
