/*
 * Draws a FrameData through OpenGL: casters go into a depth map seen from the sun, then each
 * camera draws opaque meshes, sky, transparent meshes and billboards, either to the screen or to a
 * smaller target that is stretched at the end. Init makes the programs, buffers and textures, and
 * meshes arrive by id through UploadMesh; a draw whose id is unknown is skipped. The mesh passes
 * share one instance buffer, so each must fill it before pointing batches at it. The passes also
 * share GL state and put back what the next one expects. Every call needs the GL context to be
 * current.
 */
#include <epoxy/gl.h>

#include <algorithm>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/log.h"
#include "engine/render/backend.h"
#include "engine/render/gl_canvas.h"
#include "engine/render/gl_shaders.h"
#include "engine/render/textures.h"

namespace eng {
namespace {

// GL names and sizes of one uploaded mesh. A vao of 0 marks an entry not yet made, the byte sizes
// let UploadMesh reuse the stores, and indexCount covers only the triangles it kept; at 0 the
// draws skip the mesh.
struct GpuMesh {
    GLuint vao = 0, vbo = 0, ebo = 0;
    GLsizei indexCount = 0;
    size_t vertexBytes = 0, indexBytes = 0;
};

// Uniform locations of the lit program, looked up once.
struct LitUniforms {
    // Init fills this by position. Every member has the same type, so a changed order here
    // compiles but sends values to the wrong uniforms.
    GLint viewProjection, lightViewProjection, sunDirection, sunColor, skyColor, groundColor, ambient,
        fogColor, fogRange, cameraPosition, shadowStrength, shadowTexel, shadowTaps, cutout, mainTex,
        decalTex, shadowMap, normalOffset;
};

// Owns the GL objects named by its members. Names start at 0, which the GL delete calls ignore, so
// a backend whose Init stopped halfway can still be destroyed.
class GlBackend : public RenderBackend {
  public:
    bool Init(std::string& error);
    ~GlBackend() override;

    bool draws() const override { return true; }
    void UploadMesh(uint32_t id, const Mesh& mesh) override;
    void DestroyMesh(uint32_t id) override;
    void Draw(const FrameData& frame, RenderStats& stats) override;
    Canvas2D& canvas() override { return canvas_; }
    void Resize(int width, int height) override { canvas_.Resize(width, height); }
    void DrawCanvas(int width, int height, RenderStats& stats) override {
        canvas_.Flush(width, height, stats);
    }
    void RedrawCanvas(int width, int height, RenderStats& stats) override {
        canvas_.Redraw(width, height, stats);
    }
    bool Reload(std::string& error) override;

  private:
    // Zeroes every GL name without freeing it: the context that made them is gone.
    void ForgetContext();
    // Both sizing methods leave the default framebuffer bound when they re-make storage, so they
    // must run before a pass binds its target.
    bool SizeShadowMap(int size);
    bool SizeSceneTarget(int width, int height);
    GLuint Texture(uint16_t id, GLuint fallback) const;
    // Writes the instances of `items` into the instance buffer; batches then
    // point their attributes at their part of it.
    void UploadInstances(const std::vector<const DrawItem*>& items);
    void BindInstances(const GpuMesh& mesh, uint32_t first);
    void DrawShadows(const FrameData& frame, RenderStats& stats);
    void DrawSky(const FrameData& frame, const CameraView& view, RenderStats& stats);
    void DrawItems(const FrameData& frame, const CameraView& view, const std::vector<const DrawItem*>& items,
                   const std::vector<DrawBatch>* batches, bool blend, RenderStats& stats);
    void DrawBillboards(const FrameData& frame, const CameraView& view, RenderStats& stats);

    GLuint lit_ = 0, shadow_ = 0, sky_ = 0, billboard_ = 0;
    LitUniforms u_{};
    // GL silently ignores a uniform set at location -1, so one the linker removed does no harm.
    GLint shadowLvp_ = -1;
    GLint skyInverse_ = -1, skySky_ = -1, skyHorizon_ = -1, skyFog_ = -1, skySunDir_ = -1, skySunColor_ = -1;
    GLint bbViewProjection_ = -1, bbLight_ = -1, bbFogColor_ = -1, bbFogRange_ = -1, bbCamera_ = -1;
    GLuint emptyVao_ = 0, billboardVao_ = 0, billboardVbo_ = 0;
    GLuint shadowFbo_ = 0, shadowMap_ = 0;
    // Zero means the map has no storage yet, so the first SizeShadowMap call gets past its early
    // return.
    int shadowSize_ = 0;
    // The 3D views of a tier with a render scale under 1 go here first.
    GLuint sceneFbo_ = 0, sceneColor_ = 0, sceneDepth_ = 0;
    int sceneWidth_ = 0, sceneHeight_ = 0;
    GLuint white_ = 0, clear_ = 0;
    std::vector<GLuint> textures_;  // by TextureId - 1
    GLuint instanceVbo_ = 0;
    // Kept between passes so that its storage is reused.
    std::vector<float> instances_;
    std::unordered_map<uint32_t, GpuMesh> meshes_;
    gl::GlCanvas canvas_;
};

// Returns false at the first failed stage with the object partly built; MakeGlBackend then
// destroys it. Reload runs this again, so it must work from the zeroed state that ForgetContext
// leaves.
bool GlBackend::Init(std::string& error) {
    lit_ = gl::BuildProgram(gl::kLitVertex, gl::kLitFragment, "lit", error);
    shadow_ = gl::BuildProgram(gl::kShadowVertex, gl::kShadowFragment, "shadow", error);
    sky_ = gl::BuildProgram(gl::kSkyVertex, gl::kSkyFragment, "sky", error);
    billboard_ = gl::BuildProgram(gl::kBillboardVertex, gl::kBillboardFragment, "billboard", error);
    if (!lit_ || !shadow_ || !sky_ || !billboard_ || !canvas_.Init(error)) return false;

    auto at = [](GLuint p, const char* n) { return glGetUniformLocation(p, n); };
    // The order must match the fields of LitUniforms one for one.
    u_ = {at(lit_, "uViewProjection"), at(lit_, "uLightViewProjection"),
          at(lit_, "uSunDirection"),   at(lit_, "uSunColor"),
          at(lit_, "uSkyColor"),       at(lit_, "uGroundColor"),
          at(lit_, "uAmbient"),        at(lit_, "uFogColor"),
          at(lit_, "uFogRange"),       at(lit_, "uCameraPosition"),
          at(lit_, "uShadowStrength"), at(lit_, "uShadowTexel"),
          at(lit_, "uShadowTaps"),     at(lit_, "uCutout"),
          at(lit_, "uMainTex"),        at(lit_, "uDecalTex"),
          at(lit_, "uShadowMap"),      at(lit_, "uNormalOffset")};
    shadowLvp_ = at(shadow_, "uLightViewProjection");
    skyInverse_ = at(sky_, "uInverseViewProjection");
    skySky_ = at(sky_, "uSkyColor");
    skyHorizon_ = at(sky_, "uHorizonColor");
    skyFog_ = at(sky_, "uFogColor");
    skySunDir_ = at(sky_, "uSunDirection");
    skySunColor_ = at(sky_, "uSunColor");
    bbViewProjection_ = at(billboard_, "uViewProjection");
    bbLight_ = at(billboard_, "uLight");
    bbFogColor_ = at(billboard_, "uFogColor");
    bbFogRange_ = at(billboard_, "uFogRange");
    bbCamera_ = at(billboard_, "uCameraPosition");

    // The sky pass reads no attributes, but a core profile refuses to draw without a bound vertex
    // array, so it gets an empty one.
    glGenVertexArrays(1, &emptyVao_);
    glGenVertexArrays(1, &billboardVao_);
    glGenBuffers(1, &billboardVbo_);
    glBindVertexArray(billboardVao_);
    // glVertexAttribPointer records the buffer bound at that moment, so the vertex buffer is bound
    // before the three attributes are described. DrawBillboards later only refills it.
    glBindBuffer(GL_ARRAY_BUFFER, billboardVbo_);
    const auto stride = static_cast<GLsizei>(sizeof(BillboardVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(BillboardVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(BillboardVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(BillboardVertex, color)));
    glBindVertexArray(0);

    // SizeShadowMap gives storage to these names and does not make them, so they must exist before
    // the call below.
    glGenTextures(1, &shadowMap_);
    glGenFramebuffers(1, &shadowFbo_);
    if (!SizeShadowMap(2048)) {
        error = "the shadow map framebuffer is incomplete";
        return false;
    }

    // Single-texel textures used when an item has no texture of its own: white for the main one,
    // fully clear for the decal.
    const uint8_t white[4] = {255, 255, 255, 255}, clear[4] = {0, 0, 0, 0};
    white_ = gl::MakeTexture(1, 1, white, GL_REPEAT, false);
    clear_ = gl::MakeTexture(1, 1, clear, GL_REPEAT, false);
    // Made at start so the first frame that shows mud does not stall.
    MakeProceduralTextures();
    // A name without an image still takes a slot, filled with 0, because ids index this list by
    // position; leaving it out would shift every later texture.
    for (const std::string& name : ProceduralTextureNames())
        if (const Image* img = ProceduralTexture(name))
            textures_.push_back(gl::MakeTexture(img->width, img->height, img->rgba.data(), GL_REPEAT, true));
        else
            textures_.push_back(0);
    glGenBuffers(1, &instanceVbo_);
    return true;
}

// Each reset makes Init or a later upload build its object anew. A stale shadowSize_ would make
// SizeShadowMap return early and leave the new texture without storage, and stale textures_ would
// push new entries to wrong indices. Uniform locations need no reset, since Init overwrites them.
void GlBackend::ForgetContext() {
    lit_ = shadow_ = sky_ = billboard_ = 0;
    emptyVao_ = billboardVao_ = billboardVbo_ = 0;
    shadowFbo_ = shadowMap_ = 0;
    shadowSize_ = 0;
    sceneFbo_ = sceneColor_ = sceneDepth_ = 0;
    sceneWidth_ = sceneHeight_ = 0;
    white_ = clear_ = 0;
    textures_.clear();
    instanceVbo_ = 0;
    // Meshes are not rebuilt by Init: after a reload each must be uploaded again before it draws.
    meshes_.clear();
    canvas_.ForgetContext();
}

// Everything is made as at start; the procedural textures' pixels are kept
// on the CPU (128 x 128 each), so only their upload and mipmaps are redone.
bool GlBackend::Reload(std::string& error) {
    // The old names are forgotten rather than deleted, because the same numbers may mean other
    // objects in the new context.
    ForgetContext();
    return Init(error);
}

// The map is re-made when the tier asks for another size; the framebuffer keeps it.
// Sixteen bits of depth: the light's box is at most a few hundred metres
// deep, so a step is millimetres against a bias of centimetres, and the map
// takes half the memory and bandwidth (8 MB instead of 16 at 2048 x 2048).
bool GlBackend::SizeShadowMap(int size) {
    // Draw calls this each frame, so an unchanged size costs one comparison.
    if (size == shadowSize_) return true;
    glBindTexture(GL_TEXTURE_2D, shadowMap_);
    // Null data reserves storage only; the shadow pass writes the depths.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT,
                 nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // With comparison on, a shadow sampler returns the result of "reference depth <= stored depth"
    // instead of the depth, and linear filtering can blend neighbouring results into a softer
    // edge.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowMap_, 0);
    const GLenum none = GL_NONE;
    // The framebuffer has no colour attachment, so drawing and reading colour are both turned off.
    // The plural call is used because GLES has no glDrawBuffer.
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (status != GL_FRAMEBUFFER_COMPLETE) return false;
    shadowSize_ = size;
    return true;
}

// Colour and depth for views drawn below the screen's resolution; false
// leaves them to draw straight to the screen.
bool GlBackend::SizeSceneTarget(int width, int height) {
    if (sceneFbo_ && width == sceneWidth_ && height == sceneHeight_) return true;
    // The names are made once, when a scaled frame first needs them; a new size only replaces
    // their storage.
    if (!sceneFbo_) {
        glGenFramebuffers(1, &sceneFbo_);
        glGenRenderbuffers(1, &sceneColor_);
        glGenRenderbuffers(1, &sceneDepth_);
    }
    // Renderbuffers are enough, since the picture is only copied to the screen and never sampled
    // by a shader.
    glBindRenderbuffer(GL_RENDERBUFFER, sceneColor_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, sceneDepth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, sceneColor_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, sceneDepth_);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    sceneWidth_ = width;
    sceneHeight_ = height;
    if (status == GL_FRAMEBUFFER_COMPLETE) return true;
    log::Warning("render: no lower-resolution target; drawing at full size");
    return false;
}

// Runs with the context that made the names still current. After ForgetContext the names are 0 and
// the lists empty, so nothing is deleted twice.
GlBackend::~GlBackend() {
    // These three are made together on demand, so one test covers them.
    if (sceneFbo_) {
        glDeleteFramebuffers(1, &sceneFbo_);
        glDeleteRenderbuffers(1, &sceneColor_);
        glDeleteRenderbuffers(1, &sceneDepth_);
    }
    for (auto& [id, m] : meshes_) {
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ebo);
        glDeleteVertexArrays(1, &m.vao);
    }
    for (GLuint tex : textures_)
        if (tex) glDeleteTextures(1, &tex);
    glDeleteBuffers(1, &instanceVbo_);
    glDeleteTextures(1, &white_);
    glDeleteTextures(1, &clear_);
    glDeleteTextures(1, &shadowMap_);
    glDeleteFramebuffers(1, &shadowFbo_);
    glDeleteBuffers(1, &billboardVbo_);
    glDeleteVertexArrays(1, &billboardVao_);
    glDeleteVertexArrays(1, &emptyVao_);
    for (GLuint p : {lit_, shadow_, sky_, billboard_})
        glDeleteProgram(p);
}

// Creates the buffers for a new id or refills those of a known one. An empty mesh is stored with
// no indices, and the draws pass over it.
void GlBackend::UploadMesh(uint32_t id, const Mesh& mesh) {
    // An unknown id is inserted here with vao 0, which the next line reads as new.
    GpuMesh& g = meshes_[id];
    const bool fresh = g.vao == 0;
    if (fresh) {
        glGenVertexArrays(1, &g.vao);
        glGenBuffers(1, &g.vbo);
        glGenBuffers(1, &g.ebo);
    }
    // Interleaved position, normal, uv, colour; missing arrays get defaults.
    const size_t n = mesh.positions.size();
    // Twelve floats, 48 bytes, per vertex: position at 0, normal at 3, uv at 6, colour at 8. The
    // attribute offsets below must match.
    std::vector<float> data(n * 12);
    for (size_t i = 0; i < n; ++i) {
        float* v = &data[i * 12];
        const glm::vec3& p = mesh.positions[i];
        // The test is per vertex, so an array shorter than the positions is used as far as it goes
        // and the rest get the default: normal up, uv zero, colour white.
        const glm::vec3 nr = i < mesh.normals.size() ? mesh.normals[i] : glm::vec3(0, 1, 0);
        const glm::vec2 uv = i < mesh.uvs.size() ? mesh.uvs[i] : glm::vec2(0.0f);
        const glm::vec4 c = i < mesh.colors.size() ? mesh.colors[i] : glm::vec4(1.0f);
        const float row[12] = {p.x, p.y, p.z, nr.x, nr.y, nr.z, uv.x, uv.y, c.x, c.y, c.z, c.w};
        std::copy(row, row + 12, v);
    }
    // Indices past the vertices would read out of the buffer: drop them.
    std::vector<uint32_t> indices;
    indices.reserve(mesh.indices.size());
    // Whole triangles are kept or dropped, so the grouping in threes survives. With 4 vertices, 0
    // 1 2 2 3 4 keeps only the first triangle. One or two leftover indices at the end are ignored.
    for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3)
        if (mesh.indices[i] < n && mesh.indices[i + 1] < n && mesh.indices[i + 2] < n)
            indices.insert(indices.end(), {mesh.indices[i], mesh.indices[i + 1], mesh.indices[i + 2]});
    const GLenum usage = mesh.dynamic ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW;
    const size_t vbytes = data.size() * sizeof(float), ibytes = indices.size() * sizeof(uint32_t);
    // The element buffer binding belongs to the bound vertex array, so the mesh's own must be
    // bound first; otherwise another mesh would get these indices.
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    // Same size: rewrite the store in place; otherwise it is re-made.
    if (!fresh && vbytes == g.vertexBytes)
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vbytes), data.data());
    else
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vbytes), data.data(), usage);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ebo);
    if (!fresh && ibytes == g.indexBytes)
        glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(ibytes), indices.data());
    else
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(ibytes), indices.data(), usage);
    // Needed once only: the vertex array remembers the buffer name and offsets, and both stay
    // valid when glBufferData gives that name a new store.
    if (fresh) {
        const GLsizei stride = 12 * sizeof(float);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(6 * sizeof(float)));
        glEnableVertexAttribArray(3);
        glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(8 * sizeof(float)));
        // Model matrix, colour and uv transform per instance; pointed at by each batch.
        for (GLuint k = 4; k < 10; ++k) {
            // Attributes 4 to 7 hold the matrix columns, 8 the colour and 9 the uv transform.
            // Divisor 1 steps them once per instance. They have no pointer yet, so BindInstances
            // must run before this mesh is drawn.
            glEnableVertexAttribArray(k);
            glVertexAttribDivisor(k, 1);
        }
    }
    // Unbound so that a later element buffer binding cannot change this mesh.
    glBindVertexArray(0);
    // Recorded after the upload, for the size comparison of the next one.
    g.vertexBytes = vbytes;
    g.indexBytes = ibytes;
    g.indexCount = static_cast<GLsizei>(indices.size());
}

// An unknown id is ignored. Once the entry is erased, items that still carry the id are skipped by
// the draws.
void GlBackend::DestroyMesh(uint32_t id) {
    auto it = meshes_.find(id);
    if (it == meshes_.end()) return;
    glDeleteBuffers(1, &it->second.vbo);
    glDeleteBuffers(1, &it->second.ebo);
    glDeleteVertexArrays(1, &it->second.vao);
    meshes_.erase(it);
}

GLuint GlBackend::Texture(uint16_t id, GLuint fallback) const {
    // Unknown names were reported when their renderer resolved them.
    if (id == 0 || id > textures_.size() || !textures_[id - 1u]) return fallback;
    return textures_[id - 1u];
}

// Per instance: the model matrix, the colour and the uv transform.
constexpr int kInstanceFloats = 24;

// Keeps the order of the list, so a batch's first index is also its first instance. Each call
// replaces the whole buffer, so a pass must issue all its draws before the next upload.
void GlBackend::UploadInstances(const std::vector<const DrawItem*>& items) {
    instances_.resize(items.size() * kInstanceFloats);
    float* out = instances_.data();
    for (const DrawItem* item : items) {
        const float* m = glm::value_ptr(item->model);
        // glm stores matrices by column without gaps, so the 16 floats read as four vec4
        // attributes. Colour follows at float 16 and the uv transform at float 20, which makes 24.
        std::copy(m, m + 16, out);
        std::copy(glm::value_ptr(item->color), glm::value_ptr(item->color) + 4, out + 16);
        std::copy(glm::value_ptr(item->uvTransform), glm::value_ptr(item->uvTransform) + 4, out + 20);
        out += kInstanceFloats;
    }
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    // glBufferData makes a new store, so draws already issued keep their old data and the driver
    // need not wait for them.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances_.size() * sizeof(float)),
                 instances_.data(), GL_STREAM_DRAW);
}

// GLES 3.0 has no base instance: each batch moves the attributes instead.
void GlBackend::BindInstances(const GpuMesh& mesh, uint32_t first) {
    // The pointers become part of the mesh's vertex array and stay there, so they must be set
    // again for every batch, even when the same mesh comes twice.
    glBindVertexArray(mesh.vao);
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    const GLsizei stride = kInstanceFloats * sizeof(float);
    // A batch that starts at item 3 begins at byte 3 * 24 * 4 = 288.
    const size_t base = static_cast<size_t>(first) * kInstanceFloats * sizeof(float);
    // Each attribute is 16 bytes further on: the matrix columns at 0 to 48, the colour at 64, the
    // uv transform at 80.
    for (GLuint k = 0; k < 6; ++k)
        glVertexAttribPointer(4 + k, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(base + k * 4 * sizeof(float)));
}

// Writes the casters' depth as the sun sees them. It leaves the shadow framebuffer and its
// viewport set, and Draw replaces both before the cameras draw.
void GlBackend::DrawShadows(const FrameData& frame, RenderStats& stats) {
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glViewport(0, 0, shadowSize_, shadowSize_);
    // glClear obeys the depth mask, so writing must be on before the clear.
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    // Back faces into the map: thin bias, no acne on lit faces.
    glEnable(GL_CULL_FACE);
    glCullFace(GL_FRONT);
    glUseProgram(shadow_);
    glUniformMatrix4fv(shadowLvp_, 1, GL_FALSE, glm::value_ptr(frame.lightViewProjection));
    UploadInstances(frame.shadowCasters);
    for (const DrawBatch& b : frame.shadowBatches) {
        // The first item speaks for the batch, as BatchKey grouped them by mesh and winding.
        const DrawItem& item = *frame.shadowCasters[b.first];
        auto it = meshes_.find(item.meshId);
        if (it == meshes_.end() || it->second.indexCount == 0) continue;
        // Counter-clockwise is the front here, the reverse of DrawItems, because the light's view
        // does not mirror Z. A mirrored item swaps it.
        glFrontFace(item.mirrored ? GL_CW : GL_CCW);
        BindInstances(it->second, b.first);
        glDrawElementsInstanced(GL_TRIANGLES, it->second.indexCount, GL_UNSIGNED_INT, nullptr,
                                static_cast<GLsizei>(b.count));
        ++stats.drawCalls;
        // 36 indices drawn 100 times count as 12 * 100 = 1200 triangles. The cast keeps the
        // product in 64 bits.
        stats.triangles += static_cast<int64_t>(it->second.indexCount / 3) * b.count;
    }
    // Back to culling back faces, which DrawItems relies on without setting it.
    glCullFace(GL_BACK);
    glFrontFace(GL_CCW);
}

void GlBackend::DrawSky(const FrameData& frame, const CameraView& view, RenderStats& stats) {
    const Environment& e = frame.environment;
    // Drawn after the opaque geometry at the far plane: only pixels nothing
    // covered are shaded, once.
    glEnable(GL_DEPTH_TEST);
    // The sky lies at the far plane, the same depth the clear left behind; the usual GL_LESS would
    // reject it everywhere.
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glUseProgram(sky_);
    // Takes clip-space points back to world space, for this view's own projection and pose.
    const glm::mat4 inverse = glm::inverse(view.projection * view.view);
    glUniformMatrix4fv(skyInverse_, 1, GL_FALSE, glm::value_ptr(inverse));
    glUniform3fv(skySky_, 1, glm::value_ptr(e.skyColor));
    glUniform3fv(skyHorizon_, 1, glm::value_ptr(e.horizonColor));
    glUniform3fv(skyFog_, 1, glm::value_ptr(e.fogColor));
    glUniform3fv(skySunDir_, 1, glm::value_ptr(e.sunDirection));
    glUniform3fv(skySunColor_, 1, glm::value_ptr(e.sunColor));
    glBindVertexArray(emptyVao_);
    // Three vertices with no buffer behind them make one triangle that covers the viewport.
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++stats.drawCalls;
    ++stats.triangles;
    // The other passes do not set the depth function and count on GL_LESS.
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
}

// `batches` null: one call per item (transparent, in their order).
void GlBackend::DrawItems(const FrameData& frame, const CameraView& view,
                          const std::vector<const DrawItem*>& items, const std::vector<DrawBatch>* batches,
                          bool blend, RenderStats& stats) {
    // Leaves before any state or uniform is touched, so a view without such items costs nothing.
    if (items.empty()) return;
    const Environment& e = frame.environment;
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    glFrontFace(GL_CW);  // the camera's view mirrors Z
    if (blend) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        // Transparent items are tested against the opaque depth but write none, so they cannot
        // hide blended things drawn later.
        glDepthMask(GL_FALSE);
    } else {
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
    }
    glUseProgram(lit_);
    const glm::mat4 vp = view.projection * view.view;
    glUniformMatrix4fv(u_.viewProjection, 1, GL_FALSE, glm::value_ptr(vp));
    glUniformMatrix4fv(u_.lightViewProjection, 1, GL_FALSE, glm::value_ptr(frame.lightViewProjection));
    glUniform3fv(u_.sunDirection, 1, glm::value_ptr(e.sunDirection));
    glUniform3fv(u_.sunColor, 1, glm::value_ptr(e.sunColor));
    glUniform3fv(u_.skyColor, 1, glm::value_ptr(e.skyColor));
    glUniform3fv(u_.groundColor, 1, glm::value_ptr(e.groundColor));
    glUniform1f(u_.ambient, e.ambientIntensity);
    glUniform3fv(u_.fogColor, 1, glm::value_ptr(e.fogColor));
    glUniform2f(u_.fogRange, e.fogStart, e.fogEnd);
    glUniform3fv(u_.cameraPosition, 1, glm::value_ptr(view.position));
    glUniform1f(u_.shadowTexel, 1.0f / static_cast<float>(shadowSize_));
    glUniform1i(u_.shadowTaps, e.shadowTaps);
    // Two shadow texels in world units.
    glUniform1f(u_.normalOffset, 4.0f * e.shadowDistance / static_cast<float>(shadowSize_));
    // These numbers must agree with the texture units bound below: 0 main, 1 decal, 2 shadow map.
    glUniform1i(u_.mainTex, 0);
    glUniform1i(u_.decalTex, 1);
    glUniform1i(u_.shadowMap, 2);
    // Bound once for the whole list, since every item reads the same map.
    glActiveTexture(GL_TEXTURE2);
    glBindTexture(GL_TEXTURE_2D, shadowMap_);
    UploadInstances(items);
    glUniform1f(u_.cutout, blend ? 0.0f : 1.0f);
    // What was last set, so that repeated state is not sent again. The starting values force the
    // first batch to set its textures and strength: Texture returns a real name, not 0, and -1 is
    // not a usual strength. The winding starts as false to match the GL_CW set above.
    GLuint boundMain = 0, boundDecal = 0;
    bool mirrored = false;
    float strength = -1.0f;
    const size_t count = batches ? batches->size() : items.size();
    for (size_t i = 0; i < count; ++i) {
        // Without batches, item i becomes a batch of one that starts at i, so both kinds of list
        // run through the same loop.
        const DrawBatch b = batches ? (*batches)[i] : DrawBatch{static_cast<uint32_t>(i), 1};
        // Textures, winding and shadow receiving are read from the first item only. That holds for
        // the whole batch because BatchKey includes them all; a new per-batch state must be added
        // to the key too.
        const DrawItem& item = *items[b.first];
        auto it = meshes_.find(item.meshId);
        if (it == meshes_.end() || it->second.indexCount == 0) continue;
        const GLuint main = Texture(item.mainTexture, white_), decal = Texture(item.decalTexture, clear_);
        if (main != boundMain) {
            glActiveTexture(GL_TEXTURE0);
            glBindTexture(GL_TEXTURE_2D, main);
            boundMain = main;
        }
        if (decal != boundDecal) {
            glActiveTexture(GL_TEXTURE1);
            glBindTexture(GL_TEXTURE_2D, decal);
            boundDecal = decal;
        }
        // Turning shadows off is a strength of 0 here, so the same program serves items that
        // receive shadows and items that do not.
        const float s = e.shadows && item.receiveShadows ? e.shadowStrength : 0.0f;
        if (s != strength) {
            strength = s;
            glUniform1f(u_.shadowStrength, s);
        }
        if (item.mirrored != mirrored) {
            mirrored = item.mirrored;
            glFrontFace(mirrored ? GL_CCW : GL_CW);
        }
        BindInstances(it->second, b.first);
        glDrawElementsInstanced(GL_TRIANGLES, it->second.indexCount, GL_UNSIGNED_INT, nullptr,
                                static_cast<GLsizei>(b.count));
        ++stats.drawCalls;
        stats.triangles += static_cast<int64_t>(it->second.indexCount / 3) * b.count;
    }
    // Depth writing must be on again, or a later depth clear would do nothing.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glFrontFace(GL_CCW);
}

// Draws a view's lines and particles in one call, after its meshes, so they blend over what is
// already there.
void GlBackend::DrawBillboards(const FrameData& frame, const CameraView& view, RenderStats& stats) {
    if (view.billboards.empty()) return;
    const Environment& e = frame.environment;
    glEnable(GL_DEPTH_TEST);
    // Quads are drawn from either side, so their corner order need not suit the culling set for
    // meshes.
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Solid geometry still hides a billboard, but billboards do not cut holes in each other.
    glDepthMask(GL_FALSE);
    glUseProgram(billboard_);
    const glm::mat4 vp = view.projection * view.view;
    glUniformMatrix4fv(bbViewProjection_, 1, GL_FALSE, glm::value_ptr(vp));
    // Unlit, but as bright as a surface facing up would be.
    const glm::vec3 light = e.skyColor * e.ambientIntensity + e.sunColor * std::max(0.0f, -e.sunDirection.y);
    // Only the downward part of the sunlight counts: a direction with y = -0.8 adds 80% of the sun
    // colour, and a sun shining upwards adds none.
    glUniform3fv(bbLight_, 1, glm::value_ptr(light));
    glUniform3fv(bbFogColor_, 1, glm::value_ptr(e.fogColor));
    glUniform2f(bbFogRange_, e.fogStart, e.fogEnd);
    glUniform3fv(bbCamera_, 1, glm::value_ptr(view.position));
    glBindVertexArray(billboardVao_);
    glBindBuffer(GL_ARRAY_BUFFER, billboardVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(view.billboards.size() * sizeof(BillboardVertex)),
                 view.billboards.data(), GL_STREAM_DRAW);
    // The count is in vertices, six per quad, with no indices.
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(view.billboards.size()));
    ++stats.drawCalls;
    stats.triangles += static_cast<int64_t>(view.billboards.size() / 3);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    // Culling is turned on again; the other changed states were restored just above.
    glEnable(GL_CULL_FACE);
}

// Runs the shadow map first, since every camera reads it, then the cameras in the order of the
// list, so a later one paints over an earlier one where they overlap. The UI is drawn separately
// through DrawCanvas.
void GlBackend::Draw(const FrameData& frame, RenderStats& stats) {
    const Environment& env = frame.environment;
    // Sized before any pass, because DrawShadows takes its viewport and DrawItems its texel size
    // from shadowSize_.
    if (!SizeShadowMap(env.shadowMapSize)) SizeShadowMap(2048);
    if (env.shadows && !frame.shadowBatches.empty()) {
        DrawShadows(frame, stats);
    } else {
        // Nothing casts: an empty map reads as "lit" everywhere.
        glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
        glClear(GL_DEPTH_BUFFER_BIT);
    }
    // A scale under 1 draws the views into a smaller target, stretched onto
    // the screen before the UI, which stays sharp at full size.
    const float scale = std::clamp(frame.renderScale, 0.25f, 1.0f);
    // Rounds to the nearest pixel and keeps at least one: a width of 1001 at 0.5 gives 501.
    const int sw = std::max(1, static_cast<int>(static_cast<float>(frame.width) * scale + 0.5f));
    const int sh = std::max(1, static_cast<int>(static_cast<float>(frame.height) * scale + 0.5f));
    // The target is asked for last, so frames at full scale never create it. If it cannot be made,
    // the views go straight to the screen.
    const bool scaled = scale < 0.999f && !frame.cameras.empty() && SizeSceneTarget(sw, sh);
    // Uses the rounded width rather than the scale, so a full-width view fits the target: 501 /
    // 1001 instead of 0.5.
    const float k = scaled ? static_cast<float>(sw) / static_cast<float>(std::max(frame.width, 1)) : 1.0f;
    glBindFramebuffer(GL_FRAMEBUFFER, scaled ? sceneFbo_ : 0);
    glViewport(0, 0, scaled ? sw : frame.width, scaled ? sh : frame.height);
    glDisable(GL_SCISSOR_TEST);
    // Without a camera the frame is a plain fill in the horizon colour. The target is never the
    // small one here, as scaled requires a camera, so leaving early skips no stretch.
    if (frame.cameras.empty()) {
        const glm::vec3& c = env.horizonColor;
        glClearColor(c.x, c.y, c.z, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        return;
    }
    for (const CameraView& view : frame.cameras) {
        const auto vx = static_cast<GLint>(view.viewport.x * k), vy = static_cast<GLint>(view.viewport.y * k);
        const auto vw = static_cast<GLsizei>(view.viewport.z * k),
                   vh = static_cast<GLsizei>(view.viewport.w * k);
        glViewport(vx, vy, vw, vh);
        // Clears must not spill out of a camera's part of the screen.
        glEnable(GL_SCISSOR_TEST);
        glScissor(vx, vy, vw, vh);
        glDepthMask(GL_TRUE);
        // Any value other than the three named ones means sky. CountSceneDraws makes the same
        // test, and the two must change together.
        const bool sky =
            view.clearFlags != "color" && view.clearFlags != "depth" && view.clearFlags != "nothing";
        if (view.clearFlags == "color") {
            glClearColor(view.backgroundColor.x, view.backgroundColor.y, view.backgroundColor.z, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        } else if (view.clearFlags != "nothing") {
            // For a sky view the colour need not be cleared, since DrawSky covers every pixel the
            // opaque meshes left. For "depth" the picture below stays on purpose, so this view
            // draws over it.
            glClear(GL_DEPTH_BUFFER_BIT);
        }
        // Opaque first, so the sky fills only what they left open; blended things come last
        // because they need the finished background behind them.
        DrawItems(frame, view, view.opaque, &view.opaqueBatches, false, stats);
        if (sky) DrawSky(frame, view, stats);
        // The viewport already bounds the triangles that follow, and a scissor left on would also
        // cut the final blit.
        glDisable(GL_SCISSOR_TEST);
        DrawItems(frame, view, view.transparent, nullptr, true, stats);
        DrawBillboards(frame, view, stats);
    }
    glBindVertexArray(0);
    if (scaled) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, sceneFbo_);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        // Copies colour only and filters it while stretching; the screen's depth buffer gets
        // nothing from the scene.
        glBlitFramebuffer(0, 0, sw, sh, 0, 0, frame.width, frame.height, GL_COLOR_BUFFER_BIT, GL_LINEAR);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    // Whatever draws next, such as the UI, starts with the whole drawable instead of the last
    // camera's part.
    glViewport(0, 0, frame.width, frame.height);
}

}  // namespace

// Needs a current GL context. On failure the half-built backend is destroyed, the result is null
// and Init's message stays in the caller's error string.
std::unique_ptr<RenderBackend> MakeGlBackend(std::string& error) {
    auto backend = std::make_unique<GlBackend>();
    if (!backend->Init(error)) return nullptr;
    return backend;
}

}  // namespace eng
