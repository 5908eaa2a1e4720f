/*
 * Queues tinted, textured quads on the CPU and turns them into GL draw calls when the frame is
 * flushed. DrawQuad and DrawQuadTurned work out four corners and pass them to Emit, which extends
 * the last batch or opens another when the texture or clip differs. Flush swaps the queue into the
 * last-frame vectors and DrawBatches reads only those, so Redraw can repeat a finished frame. Init
 * has to succeed before anything is drawn, and again after ForgetContext.
 */
#include "engine/render/gl_canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/render/gl_shaders.h"

namespace eng::gl {

// Needs the GL context current while there are names to free. After ForgetContext the map is empty
// and the names are zero, so no GL call is made.
GlCanvas::~GlCanvas() {
    for (auto& [handle, tex] : textures_)
        glDeleteTextures(1, &tex.name);
    if (white_) glDeleteTextures(1, &white_);
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
    if (program_) glDeleteProgram(program_);
}

// The queue and the last frame are kept. Their batches hold handles that no longer resolve, so
// they would draw with the white texture.
void GlCanvas::ForgetContext() {
    textures_.clear();
    program_ = vao_ = vbo_ = white_ = 0;
    screenLoc_ = -1;
    ++epoch_;
}

bool GlCanvas::Init(std::string& error) {
    program_ = BuildProgram(kCanvasVertex, kCanvasFragment, "canvas", error);
    if (!program_) return false;
    screenLoc_ = glGetUniformLocation(program_, "uScreen");
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    // The vertex array records which buffer is bound when each attribute pointer is set, so both
    // binds come first. A vertex is eight floats, 32 bytes: position at byte 0, uv at 8, colour at
    // 16.
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    const auto stride = static_cast<GLsizei>(sizeof(Vertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(2 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(4 * sizeof(float)));
    glBindVertexArray(0);
    // Sampling this texel yields 1 in each channel, so the shader's texture-times-colour product
    // leaves the plain quad colour.
    const uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &white_);
    glBindTexture(GL_TEXTURE_2D, white_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    // The default minifying filter expects mipmaps; with level 0 alone the texture would be
    // incomplete and not sample as white.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    return true;
}

TextureHandle GlCanvas::CreateTexture(int width, int height, const uint8_t* rgba8) {
    // Handles start at 1, so 0 can mean failure here and "no texture" when drawing.
    if (width <= 0 || height <= 0 || !rgba8) return 0;
    const TextureHandle handle = next_++;
    textures_[handle] = {MakeTexture(width, height, rgba8, GL_CLAMP_TO_EDGE, false), false};
    return handle;
}

TextureHandle GlCanvas::CreateCoverageTexture(int width, int height, const uint8_t* alpha8) {
    if (width <= 0 || height <= 0 || !alpha8) return 0;
    GLuint tex = 0;
    glGenTextures(1, &tex);
    glBindTexture(GL_TEXTURE_2D, tex);
    // Rows are packed at one byte a texel. Under the default alignment of 4, a row 5 texels wide
    // would be read as 8 bytes and the image would shear.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, width, height, 0, GL_RED, GL_UNSIGNED_BYTE, alpha8);
    // Read as white with the coverage for alpha: the canvas shader needs no second path.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R, GL_ONE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, GL_ONE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, GL_ONE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, GL_RED);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    const TextureHandle handle = next_++;
    textures_[handle] = {tex, true};
    return handle;
}

// Reallocates the storage, so the size may change while the handle, filters and wrap mode stay.
// Coverage textures are refused because their swizzle would still show RGBA data as white with red
// for alpha.
void GlCanvas::UpdateTexture(TextureHandle texture, int width, int height, const uint8_t* rgba8) {
    auto it = textures_.find(texture);
    if (it == textures_.end() || it->second.coverage || width <= 0 || height <= 0 || !rgba8) return;
    glBindTexture(GL_TEXTURE_2D, it->second.name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba8);
}

// `rows8` points at the data for `firstRow`, not at the top of the image. No size is stored with a
// texture, so `width` and `height` must match its current storage.
void GlCanvas::UpdateTextureRows(TextureHandle texture, int width, int height, const uint8_t* rows8,
                                 int firstRow, int rows) {
    auto it = textures_.find(texture);
    if (it == textures_.end() || width <= 0 || height <= 0 || !rows8) return;
    // Rows past the texture are never sent: the caller's buffer holds `rows`.
    if (firstRow < 0 || rows <= 0 || firstRow >= height) return;
    // With height 64, firstRow 60 and rows 10, four rows are sent.
    rows = std::min(rows, height - firstRow);
    glBindTexture(GL_TEXTURE_2D, it->second.name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, firstRow, width, rows, it->second.coverage ? GL_RED : GL_RGBA,
                    GL_UNSIGNED_BYTE, rows8);
}

// Quads still queued with this handle stay queued and draw with the white texture, since names are
// looked up at draw time.
void GlCanvas::DestroyTexture(TextureHandle texture) {
    auto it = textures_.find(texture);
    if (it == textures_.end()) return;
    glDeleteTextures(1, &it->second.name);
    textures_.erase(it);
}

void GlCanvas::DrawQuad(const Rect2D& rect, TextureHandle texture, const glm::vec4& uv,
                        const glm::vec4& color) {
    const float x0 = rect.x, y0 = rect.y, x1 = rect.x + rect.w, y1 = rect.y + rect.h;
    const glm::vec2 corners[4] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    Emit(corners, texture, uv, color);
}

void GlCanvas::DrawQuadTurned(const Rect2D& rect, float radians, TextureHandle texture, const glm::vec4& uv,
                              const glm::vec4& color) {
    const glm::vec2 c{rect.x + rect.w * 0.5f, rect.y + rect.h * 0.5f};
    const glm::vec2 h{rect.w * 0.5f, rect.h * 0.5f};
    // Screen y points down, so a turn that looks counter-clockwise has the
    // sine's sign flipped against the usual y-up rotation.
    const float cs = std::cos(radians), sn = std::sin(radians);
    // A quarter turn (cs 0, sn 1) takes the offset (1, 0) to (0, -1): the right side moves to the
    // top of the screen.
    auto turn = [&](glm::vec2 d) { return c + glm::vec2(d.x * cs + d.y * sn, -d.x * sn + d.y * cs); };
    const glm::vec2 corners[4] = {turn({-h.x, -h.y}), turn({h.x, -h.y}), turn({h.x, h.y}), turn({-h.x, h.y})};
    Emit(corners, texture, uv, color);
}

void GlCanvas::Emit(const glm::vec2 (&corners)[4], TextureHandle texture, const glm::vec4& uv,
                    const glm::vec4& color) {
    // Unknown handles become 0, so they share batches with untextured quads.
    const TextureHandle tex = textures_.count(texture) ? texture : 0;
    const bool clipped = !clips_.empty();
    const Rect2D clip = clipped ? clips_.back() : Rect2D{};
    if (clipped && (clip.w <= 0 || clip.h <= 0)) return;  // clipped away entirely
    // Clips are compared by value, so popping a clip and pushing an equal one does not split the
    // batch.
    const bool sameClip =
        batches_.empty() ||
        (batches_.back().clipped == clipped &&
         (!clipped || (batches_.back().clip.x == clip.x && batches_.back().clip.y == clip.y &&
                       batches_.back().clip.w == clip.w && batches_.back().clip.h == clip.h)));
    // Only the last batch is ever extended. Merging with an earlier one would change the drawing
    // order, which blending depends on.
    if (batches_.empty() || batches_.back().texture != tex || !sameClip)
        batches_.push_back({tex, clipped, clip, vertices_.size(), 0});
    // `uv` holds the top-left corner in xy and the bottom-right in zw.
    const float us[4] = {uv.x, uv.z, uv.z, uv.x}, vs[4] = {uv.y, uv.y, uv.w, uv.w};
    Vertex q[4];
    for (int i = 0; i < 4; ++i)
        q[i] = {corners[i].x, corners[i].y, us[i], vs[i], color.x, color.y, color.z, color.w};
    for (int i : {0, 1, 2, 0, 2, 3})
        vertices_.push_back(q[i]);
    batches_.back().count += 6;
    ++quads_;
}

// A nested clip can only shrink the area: {50, 50, 100, 100} inside {10, 10, 100, 100} gives {50,
// 50, 60, 60}. Rectangles that don't meet get zero width or height, which makes Emit drop the
// quads.
void GlCanvas::PushClip(const Rect2D& rect) {
    Rect2D r = rect;
    if (!clips_.empty()) {
        const Rect2D& o = clips_.back();
        const float x0 = std::max(r.x, o.x), y0 = std::max(r.y, o.y);
        const float x1 = std::min(r.x + r.w, o.x + o.w), y1 = std::min(r.y + r.h, o.y + o.h);
        r = {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
    }
    clips_.push_back(r);
}

void GlCanvas::PopClip() {
    if (!clips_.empty()) clips_.pop_back();
}

// The swap must come before drawing, as DrawBatches reads the last-frame vectors. Flushing an
// empty queue therefore leaves Redraw nothing to draw. Clips are cleared too, so a push without a
// pop does not reach the next frame.
void GlCanvas::Flush(int width, int height, RenderStats& stats) {
    size_ = {static_cast<float>(width), static_cast<float>(height)};
    std::swap(vertices_, lastVertices_);
    std::swap(batches_, lastBatches_);
    DrawBatches(width, height, stats);
    vertices_.clear();
    batches_.clear();
    clips_.clear();
    quads_ = 0;
}

void GlCanvas::Redraw(int width, int height, RenderStats& stats) {
    DrawBatches(width, height, stats);
}

void GlCanvas::DrawBatches(int width, int height, RenderStats& stats) {
    const auto& verts = lastVertices_;
    if (!verts.empty()) {
        glViewport(0, 0, width, height);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glEnable(GL_BLEND);
        // Colours are expected with straight alpha, not premultiplied.
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glUseProgram(program_);
        glUniform2f(screenLoc_, static_cast<float>(width), static_cast<float>(height));
        glActiveTexture(GL_TEXTURE0);
        glBindVertexArray(vao_);
        glBindBuffer(GL_ARRAY_BUFFER, vbo_);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts.size() * sizeof(Vertex)), verts.data(),
                     GL_STREAM_DRAW);
        for (const Batch& b : lastBatches_) {
            if (b.clipped) {
                // The y flip: on a 720 pixel high screen, a clip at y 100 with height 50 starts at
                // 570 from the bottom.
                glEnable(GL_SCISSOR_TEST);
                // Scissor boxes count from the bottom of the screen.
                glScissor(static_cast<GLint>(std::floor(b.clip.x)),
                          static_cast<GLint>(std::floor(static_cast<float>(height) - b.clip.y - b.clip.h)),
                          static_cast<GLsizei>(std::ceil(b.clip.w)),
                          static_cast<GLsizei>(std::ceil(b.clip.h)));
            } else {
                glDisable(GL_SCISSOR_TEST);
            }
            const auto it = textures_.find(b.texture);
            glBindTexture(GL_TEXTURE_2D, it != textures_.end() ? it->second.name : white_);
            glDrawArrays(GL_TRIANGLES, static_cast<GLint>(b.first), static_cast<GLsizei>(b.count));
            ++stats.drawCalls;
            stats.triangles += static_cast<int64_t>(b.count / 3);
        }
        // Scissoring also limits glClear, so leaving it on would affect later passes.
        glDisable(GL_SCISSOR_TEST);
        glBindVertexArray(0);
    }
}

}  // namespace eng::gl
