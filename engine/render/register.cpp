/*
 * Describes the render components to the registry: each type gets a name, its fields as named
 * member pointers and, for some, operations that can be called by name. The strings are separate
 * from the C++ identifiers, so renaming a member leaves its registered name as it was until the
 * string is changed too. Members that are not listed here are not registered by this function.
 */
#include "engine/data/registry.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/line_renderer.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/renderer.h"

namespace eng {

void RegisterRenderTypes(Registry& registry) {
    registry.Register<Camera>("Camera")
        .Field("fieldOfView", &Camera::fieldOfView)
        .Field("nearClipPlane", &Camera::nearClipPlane)
        .Field("farClipPlane", &Camera::farClipPlane)
        .Field("cullingMask", &Camera::cullingMask)
        .Field("depth", &Camera::depth)
        .Field("clearFlags", &Camera::clearFlags)
        .Field("backgroundColor", &Camera::backgroundColor)
        .Field("rect", &Camera::rect);
    registry.Register<Light>("Light")
        .Field("color", &Light::color)
        .Field("intensity", &Light::intensity)
        .Field("shadows", &Light::shadows)
        .Field("shadowStrength", &Light::shadowStrength);
    // An object named by focus comes before the one given to Renderer::SetShadowFocus, which is
    // the fallback.
    registry.Register<RenderSettings>("RenderSettings")
        .Field("skyColor", &RenderSettings::skyColor)
        .Field("horizonColor", &RenderSettings::horizonColor)
        .Field("groundColor", &RenderSettings::groundColor)
        .Field("ambientIntensity", &RenderSettings::ambientIntensity)
        .Field("fogColor", &RenderSettings::fogColor)
        .Field("fogStart", &RenderSettings::fogStart)
        .Field("fogEnd", &RenderSettings::fogEnd)
        .Field("shadowDistance", &RenderSettings::shadowDistance)
        .Field("focus", &RenderSettings::focus);
    // Registered without fields: its one member is a pointer to a mesh that code builds and
    // assigns.
    registry.Register<MeshFilter>("MeshFilter");
    // sharedMaterial is left out, so it is set from code. Once set, it takes the place of the
    // colour, texture and decal fields listed here.
    registry.Register<MeshRenderer>("MeshRenderer")
        .Field("mesh", &MeshRenderer::mesh)
        .Field("size", &MeshRenderer::size)
        .Field("color", &MeshRenderer::color)
        .Field("texture", &MeshRenderer::texture)
        .Field("textureOffset", &MeshRenderer::textureOffset)
        .Field("textureScale", &MeshRenderer::textureScale)
        .Field("decalTexture", &MeshRenderer::decalTexture)
        .Field("castShadows", &MeshRenderer::castShadows)
        .Field("receiveShadows", &MeshRenderer::receiveShadows)
        .Field("isStatic", &MeshRenderer::isStatic);
    // The points and widths can be reached both as fields and through the two operations.
    registry.Register<LineRenderer>("LineRenderer")
        .Field("startPoint", &LineRenderer::startPoint)
        .Field("endPoint", &LineRenderer::endPoint)
        .Field("startWidth", &LineRenderer::startWidth)
        .Field("endWidth", &LineRenderer::endWidth)
        .Field("startColor", &LineRenderer::startColor)
        .Field("endColor", &LineRenderer::endColor)
        .Field("useWorldSpace", &LineRenderer::useWorldSpace)
        .Op("SetPosition", &LineRenderer::SetPosition)
        .Op("SetWidth", &LineRenderer::SetWidth);
    // Writing isPlaying is not quite the same as calling Play: Play also zeroes the burst timer
    // when it starts a stopped emitter, while the bare field resumes with whatever time was left.
    registry.Register<ParticleSystem>("ParticleSystem")
        .Field("preset", &ParticleSystem::preset)
        .Field("playOnAwake", &ParticleSystem::playOnAwake)
        .Field("rate", &ParticleSystem::rate)
        .Field("isPlaying", &ParticleSystem::isPlaying)
        .Op("Play", &ParticleSystem::Play)
        .Op("Stop", &ParticleSystem::Stop)
        .Op("Clear", &ParticleSystem::Clear);
}

}  // namespace eng
