#include "game/level/build/region_look.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <memory>

#include "engine/core/random.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/physics/shape_colliders.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_merge.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/shapes.h"
#include "game/content/surfaces.h"
#include "game/level/build/level_data.h"
#include "game/level/build/level_terrain.h"
#include "game/level/build/regions.h"
#include "game/level/build/route_path.h"

namespace {

constexpr float kSolidWithin = 18.0f;  // m from the road: a prop a truck can reach is solid
const glm::vec4 kBark{0.40f, 0.28f, 0.18f, 1.0f};
const glm::vec4 kStone{0.52f, 0.50f, 0.47f, 1.0f};

glm::mat4 Place(const glm::vec3& at, float yaw, const glm::vec3& size) {
    return glm::translate(glm::mat4(1.0f), at) * glm::rotate(glm::mat4(1.0f), yaw, glm::vec3(0, 1, 0)) *
           glm::scale(glm::mat4(1.0f), size);
}

}  // namespace

std::string RoadTexture(const LevelData& level) {
    if (!level.look.roadTexture.empty()) return level.look.roadTexture;
    const Region* region = FindRegion(level.region);
    return region ? region->roadTexture : "dirt";
}

void AddRegionScenery(eng::World& world, eng::GameObject& level, const LevelData& data,
                      const LevelTerrain& terrain) {
    const Region* look = FindRegion(data.region);
    if (!look || data.route.size() < 2) return;
    const float length = RouteLength(data);
    // Its own sequence from the level's seed: the scenery is the same on every
    // run and never shifts what the level's other draws give.
    eng::Random dice(data.seed ^ 0x9e3779b9u, eng::Random::Stepping::Lcg);
    const auto trees = static_cast<int>(length / 100.0f * look->trees);
    const auto rocks = static_cast<int>(length / 100.0f * look->rocks);
    const float reach = std::max(8.0f, data.margin - 4.0f);
    const float clear = data.roadWidth * 0.5f + 4.0f;

    auto mesh = std::make_shared<eng::Mesh>();
    const glm::vec4 leaves = data.look.ground * 0.55f + glm::vec4(0.02f, 0.10f, 0.02f, 0.45f);
    auto spot = [&](float& x, float& z, float& off) {
        const float at = dice.Range(0.0f, length);
        off = (dice.Unit() < 0.5f ? -1.0f : 1.0f) * dice.Range(clear, reach);
        const glm::vec2 p = RoutePoint(data, at), d = RouteDirection(data, at);
        const glm::vec2 q = p + glm::vec2(d.y, -d.x) * off;
        x = q.x;
        z = q.y;
        // Where the road bends back, a place beside one leg can be on another.
        for (const glm::vec2 o :
             {glm::vec2(0), glm::vec2(3, 0), glm::vec2(-3, 0), glm::vec2(0, 3), glm::vec2(0, -3)})
            if (LevelRoadWeight(data, x + o.x, z + o.y) > 0.0f) return false;
        return true;
    };
    for (int i = 0; i < trees; ++i) {
        float x, z, off;
        if (!spot(x, z, off)) continue;
        const float s = dice.Range(0.7f, 1.4f), yaw = dice.Range(0.0f, 6.283f);
        const glm::vec3 base(x, terrain.HeightAt(x, z), z);
        eng::AppendMesh(*mesh, *eng::BuiltinMesh("cylinder"),
                        Place(base + glm::vec3(0, 1.5f * s, 0), yaw, glm::vec3(0.5f * s, 3.0f * s, 0.5f * s)),
                        kBark);
        const float crownW = (look->pines ? 2.4f : 3.4f) * s, crownH = (look->pines ? 6.0f : 4.5f) * s;
        const glm::vec4 tone = leaves * (0.85f + 0.3f * dice.Unit());
        eng::AppendMesh(
            *mesh, *eng::BuiltinMesh("cone"),
            Place(base + glm::vec3(0, 2.2f * s + crownH * 0.5f, 0), yaw, glm::vec3(crownW, crownH, crownW)),
            glm::vec4(glm::vec3(tone), 1.0f));
        if (look->snowy)
            eng::AppendMesh(*mesh, *eng::BuiltinMesh("cone"),
                            Place(base + glm::vec3(0, 2.2f * s + crownH * 0.8f, 0), yaw,
                                  glm::vec3(crownW * 0.45f, crownH * 0.4f, crownW * 0.45f)),
                            glm::vec4(0.93f, 0.95f, 0.98f, 1.0f));
        if (std::abs(off) < kSolidWithin) {
            eng::ObjectRef o = world.CreateObject("ForestTree", &level);
            o->SetTag(surface_tag::kWinch);  // a trunk a winch can hold on to
            o->transform().localPosition = base;
            auto c = std::make_shared<eng::CapsuleCollider>();
            c->radius = 0.25f * s;
            c->height = 4.0f * s;
            c->center = glm::vec3(0.0f, 2.0f * s, 0.0f);
            o->AddComponent(c);
        }
    }
    for (int i = 0; i < rocks; ++i) {
        float x, z, off;
        if (!spot(x, z, off)) continue;
        const float r = dice.Range(0.5f, data.region == "Quarry" ? 2.2f : 1.3f);
        const glm::vec3 at(x, terrain.HeightAt(x, z) + r * 0.3f, z);
        const glm::vec3 size(2.0f * r * dice.Range(0.8f, 1.3f), 1.6f * r, 2.0f * r * dice.Range(0.8f, 1.3f));
        eng::AppendMesh(*mesh, *eng::BuiltinMesh("sphere"), Place(at, dice.Range(0.0f, 6.283f), size),
                        kStone * (0.85f + 0.3f * dice.Unit()));
        if (std::abs(off) < kSolidWithin) {
            eng::ObjectRef o = world.CreateObject("Boulder", &level);
            o->transform().localPosition = at;
            auto c = std::make_shared<eng::SphereCollider>();
            c->radius = r * 0.8f;
            o->AddComponent(c);
        }
    }
    if (mesh->indices.empty()) return;
    eng::ObjectRef scenery = world.CreateObject("Scenery", &level);
    scenery->AddComponent<eng::MeshFilter>()->mesh = mesh;
    scenery->AddComponent<eng::MeshRenderer>()->mesh = "";
}
