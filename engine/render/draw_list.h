#pragma once

#include <cstdint>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"

namespace eng {

class World;
class Camera;

// The sun, sky, ambient and fog in effect this frame, read from the scene's
// Light and RenderSettings (their defaults when it has none).
struct Environment {
    glm::vec3 sunDirection{-0.4f, -0.8f, 0.45f};  // the way the light travels, unit
    glm::vec3 sunColor{1.0f};                     // colour × intensity
    bool shadows = true;
    float shadowStrength = 0.75f;
    glm::vec3 skyColor{0.0f};
    glm::vec3 horizonColor{0.0f};
    glm::vec3 groundColor{0.0f};
    float ambientIntensity = 0.0f;
    glm::vec3 fogColor{0.0f};
    float fogStart = 0.0f, fogEnd = 1.0f;
    float shadowDistance = 40.0f;
    glm::vec3 shadowFocus{0.0f};
    // From the quality tier: the shadow map's side, depth taps per pixel, and
    // how far from the camera anything is drawn (0 = as far as it clips).
    int shadowMapSize = 2048;
    int shadowTaps = 9;
    float drawDistance = 0.0f;
};

// One mesh to draw with one material, as the frame found it. The frame's
// lists point into FrameData::items, so an item is made once however many
// passes draw it.
struct DrawItem {
    Mesh* mesh = nullptr;  // alive until the frame is drawn: its renderer holds it
    uint32_t meshId = 0;   // the backend's name for it (Mesh::renderId)
    glm::mat4 model{1.0f};
    glm::vec4 color{1.0f};                          // "_Color"
    glm::vec4 uvTransform{1.0f, 1.0f, 0.0f, 0.0f};  // main texture: xy tiling, zw offset
    uint16_t mainTexture = 0;                       // TextureId; 0 = white
    uint16_t decalTexture = 0;                      // TextureId; 0 = clear
    glm::vec3 center{0.0f};                         // bounding sphere, world space
    float radius = 0.0f;
    bool castShadows = true;
    bool receiveShadows = true;
    bool transparent = false;
    bool mirrored = false;  // a negative scale turns the winding inside out
};

// A run of items in one list that one instanced draw call covers: the same
// mesh, textures, winding and shadow receiving (colour and pose differ per
// instance). Transparent items are one batch each, to keep their order.
struct DrawBatch {
    uint32_t first = 0, count = 0;
};

// Camera-facing geometry (lines, particles) already in world space.
struct BillboardVertex {
    glm::vec3 position;
    glm::vec2 uv;
    glm::vec4 color;
};

// What one camera sees.
struct CameraView {
    glm::mat4 view{1.0f};
    glm::mat4 projection{1.0f};
    glm::vec3 position{0.0f};
    glm::vec3 forward{0.0f, 0.0f, 1.0f};
    glm::vec4 viewport{0, 0, 1, 1};  // pixels: x, y (from the bottom), w, h
    std::string clearFlags = "sky";
    glm::vec4 backgroundColor{0.52f, 0.70f, 0.88f, 1.0f};
    float farClip = 1000.0f;
    std::vector<const DrawItem*> opaque;  // grouped by batch, near to far within one
    std::vector<DrawBatch> opaqueBatches;
    std::vector<const DrawItem*> transparent;  // back to front, one batch each
    std::vector<BillboardVertex> billboards;   // triangles, blended
};

// Everything a backend needs for one frame.
struct FrameData {
    int width = 0, height = 0;  // drawable size in pixels
    float renderScale = 1.0f;   // the 3D views are drawn at this fraction of it, then stretched
    Environment environment;
    glm::mat4 lightViewProjection{1.0f};
    std::vector<DrawItem> items;                 // every item some pass draws
    std::vector<const DrawItem*> shadowCasters;  // around the focus, grouped by batch
    std::vector<DrawBatch> shadowBatches;        // by mesh and winding
    std::vector<CameraView> cameras;             // in rising depth
};

// Cuts a list grouped by batch into batches (the shadow pass: mesh and
// winding only), so the backend and the headless count agree.
void BatchItems(const std::vector<const DrawItem*>& items, bool shadowPass, std::vector<DrawBatch>& out);

// Reads the world's cameras, renderers, lines and particles into `frame`
// (cleared first) from the world's RenderRegistry. Pure CPU work; the same
// headless and windowed.
// `focus`, when alive, is what the shadows follow if the scene's
// RenderSettings names none.
void BuildFrame(World& world, int width, int height, FrameData& frame, const GameObject* focus = nullptr);
// The environment alone (the sun and the render settings in effect).
Environment ReadEnvironment(World& world);

}  // namespace eng
