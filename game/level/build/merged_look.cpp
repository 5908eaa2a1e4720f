#include "game/level/build/merged_look.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>

#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_merge.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/shapes.h"

eng::GameObject& AddMergedLook(eng::World& world, eng::GameObject* parent, const std::string& name,
                               std::initializer_list<LookPiece> pieces) {
    auto mesh = std::make_shared<eng::Mesh>();
    for (const LookPiece& p : pieces) {
        const glm::mat4 m = glm::translate(glm::mat4(1.0f), p.at) *
                            glm::mat4_cast(eng::EulerToQuat(p.degrees)) * glm::scale(glm::mat4(1.0f), p.size);
        eng::AppendMesh(*mesh, *eng::BuiltinMesh(p.shape), m, p.colour);
    }
    eng::ObjectRef o = world.CreateObject(name, parent);
    o->AddComponent<eng::MeshFilter>()->mesh = mesh;
    o->AddComponent<eng::MeshRenderer>()->mesh = "";
    return *o;
}
