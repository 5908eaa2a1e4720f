/*
 * Assembles static scene objects from a collider and a look. The helpers create an object under
 * the parent, place it in the parent's space and fill in each component before adding it. AddRamp
 * only works out a tilted box for AddStaticBox, and AddFlatGround only builds a mesh for
 * AddMeshObject. The references they return own nothing and hold only while the scene keeps the
 * object.
 */
#include "game/content/static_props.h"

#include <cmath>
#include <glm/trigonometric.hpp>

#include "engine/core/world.h"
#include "engine/physics/shape_colliders.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"

namespace {

// AddRamp sinks the box by half of this, so changing it moves the underside and leaves the driving
// surface in place.
constexpr float kRampThickness = 1.0f;

}  // namespace

eng::MeshRenderer& AddLook(eng::GameObject& object, const std::string& shape, const glm::vec3& size,
                           const glm::vec4& colour) {
    auto look = std::make_shared<eng::MeshRenderer>();
    look->mesh = shape;
    look->size = size;
    look->color = colour;
    object.AddComponent(look);
    return *look;
}

eng::GameObject& AddLog(eng::World& world, eng::GameObject* parent, const std::string& name,
                        const glm::vec3& centre, float yaw, float radius, float length,
                        const glm::vec4& colour) {
    eng::ObjectRef o = world.CreateObject(name, parent);
    o->transform().localPosition = centre;
    // The capsule's length runs along its own y; 90 degrees about z lays it along x, and the yaw
    // turns it from there.
    o->transform().SetLocalEulerAngles(glm::vec3(0.0f, yaw, 90.0f));
    auto c = std::make_shared<eng::CapsuleCollider>();
    c->radius = radius;
    c->height = length;
    c->direction = 1;
    o->AddComponent(c);
    // The look takes full widths where the collider takes a radius: radius 0.25 and length 8 give
    // 0.5 x 8 x 0.5.
    AddLook(*o, "capsule", glm::vec3(2.0f * radius, length, 2.0f * radius), colour);
    return *o;
}

eng::GameObject& AddStaticBox(eng::World& world, eng::GameObject* parent, const std::string& name,
                              const std::string& tag, const glm::vec3& centre, const glm::vec3& size,
                              const glm::vec3& rotation, const glm::vec4& colour) {
    eng::ObjectRef o = world.CreateObject(name, parent);
    o->SetTag(tag);
    o->transform().localPosition = centre;
    o->transform().SetLocalEulerAngles(rotation);
    // Shape and look are set before they join, so the collider is built once.
    auto collider = std::make_shared<eng::BoxCollider>();
    // Collider and look share one size, so what is seen is what is hit.
    collider->size = size;
    o->AddComponent(collider);
    AddLook(*o, "box", size, colour);
    return *o;
}

eng::MeshRenderer& AddMeshObject(eng::World& world, eng::GameObject* parent, const std::string& name,
                                 const std::string& tag, std::shared_ptr<eng::Mesh> mesh) {
    eng::ObjectRef o = world.CreateObject(name, parent);
    o->SetTag(tag);
    auto collider = std::make_shared<eng::MeshCollider>();
    collider->vertices = mesh->positions;
    collider->indices = mesh->indices;
    o->AddComponent(collider);
    auto filter = std::make_shared<eng::MeshFilter>();
    // Moved only after the collider has taken its positions and indices, because `mesh` is null
    // from here on.
    filter->mesh = std::move(mesh);
    o->AddComponent(filter);
    auto look = std::make_shared<eng::MeshRenderer>();
    look->mesh = "";
    o->AddComponent(look);
    return *look;
}

eng::GameObject& AddFlatGround(eng::World& world, eng::GameObject* parent, const std::string& name,
                               const std::string& tag, const std::vector<GroundRect>& rects, float y,
                               const glm::vec4& colour) {
    auto mesh = std::make_shared<eng::Mesh>();
    for (const GroundRect& r : rects) {
        // Each rectangle brings four corners of its own, so its indices start at the count so far:
        // the second one has base 4 and triangles 4, 6, 5 and 4, 7, 6.
        const auto base = static_cast<uint32_t>(mesh->positions.size());
        mesh->positions.insert(mesh->positions.end(),
                               {{r.x0, y, r.z0}, {r.x1, y, r.z0}, {r.x1, y, r.z1}, {r.x0, y, r.z1}});
        mesh->normals.insert(mesh->normals.end(), 4, glm::vec3(0, 1, 0));
        // Tiled a texel per metre or so, counter-clockwise seen from above.
        mesh->uvs.insert(mesh->uvs.end(), {{r.x0, r.z0}, {r.x1, r.z0}, {r.x1, r.z1}, {r.x0, r.z1}});
        // Both triangles share the diagonal from corner 0 to corner 2 and must wind the same way,
        // or half the rectangle would face down.
        mesh->indices.insert(mesh->indices.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
    }
    eng::MeshRenderer& look = AddMeshObject(world, parent, name, tag, mesh);
    look.color = colour;
    return look.gameObject();
}

eng::GameObject& AddRamp(eng::World& world, eng::GameObject* parent, const std::string& name,
                         const std::string& tag, const glm::vec3& start, float degrees, float length,
                         float width, const glm::vec4& colour) {
    const float a = glm::radians(degrees);
    const glm::vec3 along(0.0f, std::sin(a), std::cos(a));
    const glm::vec3 normal(0.0f, std::cos(a), -std::sin(a));
    // `start` lies on the top surface, so the centre is half the length along the slope and half
    // the thickness beneath it. For 10 m at 30 degrees that is start + (0, 2.07, 4.58).
    const glm::vec3 centre = start + along * (length * 0.5f) - normal * (kRampThickness * 0.5f);
    // Negated because a positive turn about x tips +z downwards, while positive `degrees` must
    // rise.
    return AddStaticBox(world, parent, name, tag, centre, glm::vec3(width, kRampThickness, length),
                        glm::vec3(-degrees, 0.0f, 0.0f), colour);
}
