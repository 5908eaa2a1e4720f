#include "game/level/assembly/level_builder.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/trigonometric.hpp>
#include <utility>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/data/registry.h"
#include "engine/physics/shape_colliders.h"
#include "engine/render/light.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_merge.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/shapes.h"
#include "game/content/static_props.h"
#include "game/content/surfaces.h"
#include "game/level/assembly/challenge_builders.h"
#include "game/level/build/region_look.h"
#include "game/level/build/route_path.h"
#include "game/level/build/scene_decorations.h"
#include "game/level/flow/distance_to_finish.h"
#include "game/level/flow/level_time_up.h"
#include "game/level/flow/level_timers.h"
#include "game/level/flow/result_widgets.h"
#include "game/level/flow/start_finish_lines.h"

namespace {

std::string& Folder() {
    static std::string folder = "assets/levels";
    return folder;
}

const glm::vec4 kLineColour{0.95f, 0.95f, 0.92f, 1.0f};
const glm::vec4 kBark{0.40f, 0.28f, 0.18f, 1.0f};
// Side of the squares the level's static props are merged in: big enough
// that a frame draws a handful of them, small enough that the frustum and
// the low tier's draw distance still leave most of a long level out.
constexpr float kMergeCell = 256.0f;

// A colour darkened or lightened, opaque as it was.
glm::vec4 Shade(const glm::vec4& colour, float k) {
    return glm::vec4(glm::vec3(colour) * k, colour.w);
}

eng::GameObject& Look(eng::World& world, eng::GameObject* parent, const std::string& name,
                      const std::string& shape, const glm::vec3& at, const glm::vec3& size,
                      const glm::vec4& colour) {
    eng::ObjectRef o = world.CreateObject(name, parent);
    o->transform().localPosition = at;
    AddLook(*o, shape, size, colour);
    return *o;
}

}  // namespace

void LevelBuilder::SetLevelFolder(std::string folder) {
    Folder() = std::move(folder);
}
const std::string& LevelBuilder::LevelFolder() {
    return Folder();
}

void LevelBuilder::Awake() {
    if (built_) return;
    if (file.empty()) {
        data_ = GenerateLevel(static_cast<uint32_t>(seed), difficulty);
    } else {
        std::vector<std::string> errors;
        if (!LoadLevelFile(Folder() + "/" + file + ".json", data_, errors)) {
            // A broken level file leaves an empty level, never a crash: the
            // log says what to mend.
            for (const std::string& e : errors)
                eng::log::Error(e);
            return;
        }
    }
    Build();
}

void LevelBuilder::Build() {
    terrain_ = MakeLevelTerrain(data_);
    Ground();
    Road();
    for (const LevelPatch& p : data_.patches)
        Patch(p);
    for (const LevelProp& p : data_.props)
        Prop(p);
    const LevelSite site{gameObject(), data_, terrain_,
                         [this](float at, float offset) { return OnGround(at, offset); }};
    BuildChallenges(BuildStage::WithGround, site);
    AddRegionScenery(world(), gameObject(), data_, terrain_);
    if (data_.open)
        Rim();
    else
        Lines();
    eng::ObjectRef cp = world().CreateObject("CP", &gameObject());
    cp->transform().localPosition = OnGround(data_.spawn, 0.0f);
    cp->transform().SetLocalEulerAngles(glm::vec3(0.0f, Heading(data_.spawn), 0.0f));
    {
        // Points every few metres from the spawn to past the finish (round
        // to the route's end on an open map), for the autopilot; heights
        // follow the road.
        auto path = std::make_shared<RoutePath>();
        const float length = RouteLength(data_);
        const float end = data_.open ? length : std::min(length, FinishDistance(data_) + 8.0f);
        for (float d = data_.spawn + 8.0f; d < end; d += 8.0f)
            path->points.push_back(OnGround(d, 0.0f));
        path->points.push_back(OnGround(end, 0.0f));
        path->loop = data_.loop;
        gameObject().AddComponent(path);
    }
    Clock();
    Sky();
    BuildChallenges(BuildStage::Last, site);
    // Trailers, towed cars and crates move, so only what was marked above is merged.
    eng::MergeStaticRenderers(gameObject(), kMergeCell);
    // "Game" is one scene for every level, so its name cannot caption them.
    if (captionLabel && number > 0)
        captionLabel->text = "LEVEL " + std::to_string(number);
    else if (captionLabel && data_.open)
        captionLabel->text = data_.name;
    built_ = true;
}

void LevelBuilder::Lines() {
    {
        auto start = std::make_shared<StartDedect>();
        start->mask = 1 << kTruckBodyLayer;
        Line("StartDedect", data_.start).AddComponent(start);
    }
    {
        eng::GameObject& finish = Line("FinishDedect", FinishDistance(data_));
        auto line = std::make_shared<FinishDedect>();
        line->mask = 1 << kTruckBodyLayer;
        finish.AddComponent(line);
        auto confetti = std::make_shared<finishparticlescript>();
        for (float side : {-1.0f, 1.0f}) {
            eng::ObjectRef burst = world().CreateObject(side < 0 ? "ConfettiLeft" : "ConfettiRight", &finish);
            burst->transform().localPosition = glm::vec3(side * (data_.roadWidth * 0.5f + 1.0f), 3.0f, 0.0f);
            auto particles = std::make_shared<eng::ParticleSystem>();
            particles->preset = "celebration";
            particles->playOnAwake = true;
            burst->AddComponent(particles);
            confetti->partical.push_back(burst);
        }
        finish.AddComponent(confetti);
        auto left = std::make_shared<DistanceToFinish>();
        left->label = distanceLabel;
        left->route = data_.route;
        left->finish = FinishDistance(data_);
        left->line = line;
        gameObject().AddComponent(left);
    }
}

// Unseen walls on the crest of an open map's rim: the slope turns most
// trucks back, these stop the rest before the land ends.
void LevelBuilder::Rim() {
    const LevelTerrain& t = terrain_;
    const float w = static_cast<float>(t.width - 1) * t.cell, d = static_cast<float>(t.depth - 1) * t.cell;
    const float top = *std::max_element(t.heights.begin(), t.heights.end()) + 10.0f;
    const float bottom = *std::min_element(t.heights.begin(), t.heights.end()) - 10.0f;
    const float h = top - bottom, y = (top + bottom) * 0.5f;
    const struct {
        glm::vec3 centre, size;
    } walls[] = {
        {{t.origin.x + w * 0.5f, y, t.origin.y - 0.5f}, {w + 2.0f, h, 1.0f}},
        {{t.origin.x + w * 0.5f, y, t.origin.y + d + 0.5f}, {w + 2.0f, h, 1.0f}},
        {{t.origin.x - 0.5f, y, t.origin.y + d * 0.5f}, {1.0f, h, d + 2.0f}},
        {{t.origin.x + w + 0.5f, y, t.origin.y + d * 0.5f}, {1.0f, h, d + 2.0f}},
    };
    for (const auto& wall : walls) {
        eng::ObjectRef o = world().CreateObject("Rim", &gameObject());
        o->transform().localPosition = wall.centre;
        auto c = std::make_shared<eng::BoxCollider>();
        c->size = wall.size;
        o->AddComponent(c);
    }
}

glm::vec3 LevelBuilder::OnGround(float at, float offset, float lift) const {
    const glm::vec2 p = RoutePoint(data_, at), d = RouteDirection(data_, at);
    const glm::vec2 right(d.y, -d.x);
    const glm::vec2 q = p + right * offset;
    return glm::vec3(q.x, terrain_.HeightAt(q.x, q.y) + lift, q.y);
}

// Yaw in degrees that turns +z onto the route's direction at `at`.
float LevelBuilder::Heading(float at) const {
    const glm::vec2 d = RouteDirection(data_, at);
    return glm::degrees(std::atan2(d.x, d.y));
}

void LevelBuilder::Ground() {
    const LevelTerrain& t = terrain_;
    auto mesh = std::make_shared<eng::Mesh>();
    const size_t n = t.heights.size();
    mesh->positions.reserve(n);
    mesh->uvs.reserve(n);
    mesh->colors.reserve(n);
    for (int z = 0; z < t.depth; ++z)
        for (int x = 0; x < t.width; ++x) {
            const float lx = static_cast<float>(x) * t.cell, lz = static_cast<float>(z) * t.cell;
            mesh->positions.emplace_back(lx, t.heights[static_cast<size_t>(z * t.width + x)], lz);
            mesh->uvs.emplace_back(lx * 0.25f, lz * 0.25f);
            const float road = LevelRoadWeight(data_, t.origin.x + lx, t.origin.y + lz);
            mesh->colors.push_back(data_.look.ground * (1.0f - road) + data_.look.road * road);
        }
    mesh->indices.reserve(static_cast<size_t>(t.width - 1) * static_cast<size_t>(t.depth - 1) * 6);
    for (int z = 0; z + 1 < t.depth; ++z)
        for (int x = 0; x + 1 < t.width; ++x) {
            const auto i = static_cast<uint32_t>(z * t.width + x), w = static_cast<uint32_t>(t.width);
            mesh->indices.insert(mesh->indices.end(), {i, i + w, i + 1, i + 1, i + w, i + w + 1});
        }
    mesh->RecalculateNormals();

    eng::ObjectRef ground = world().CreateObject("Terrain", &gameObject());
    ground->SetTag("ground");  // what a crate must not fall on
    ground->transform().localPosition = glm::vec3(t.origin.x, 0.0f, t.origin.y);
    auto collider = std::make_shared<eng::TerrainCollider>();
    collider->width = t.width;
    collider->depth = t.depth;
    collider->cellSize = t.cell;
    collider->heights = t.heights;
    ground->AddComponent(collider);
    auto filter = std::make_shared<eng::MeshFilter>();
    filter->mesh = mesh;
    ground->AddComponent(filter);
    auto look = std::make_shared<eng::MeshRenderer>();
    look->mesh = "";
    look->texture = data_.look.groundTexture;
    look->castShadows = false;
    ground->AddComponent(look);
}

// The track itself, laid on the ground along the route: the ground's tint
// alone fades into the grass a few metres out, and the player has to see
// the way at any distance. Bridges carry it over their gaps, so it breaks
// there instead of running down into the ditch.
void LevelBuilder::Road() {
    constexpr float kStep = 2.0f, kLift = 0.02f;
    constexpr int kAcross = 4;
    const float half = std::max(1.5f, data_.roadWidth * 0.5f - 0.5f), length = RouteLength(data_);
    // Bridge spans by where they begin, passed once as the road runs on (the
    // distance only grows), so a long level with many props stays linear.
    std::vector<std::pair<float, float>> bridges;
    for (const LevelProp& p : data_.props)
        if (p.kind == "bridge") bridges.emplace_back(p.at - 0.5f, p.at + p.length + 0.5f);
    std::sort(bridges.begin(), bridges.end());
    size_t passed = 0;
    float coveredTo = -1e30f;  // furthest end of the spans begun before `d`
    auto onBridge = [&](float d) {
        for (; passed < bridges.size() && bridges[passed].first < d; ++passed)
            coveredTo = std::max(coveredTo, bridges[passed].second);
        return d < coveredTo;
    };
    auto mesh = std::make_shared<eng::Mesh>();
    bool joined = false;  // the last row of vertices takes the next strip of quads
    for (float d = 0.0f;; d = std::min(length, d + kStep)) {
        if (onBridge(d)) {
            joined = false;
        } else {
            const glm::vec2 p = RoutePoint(data_, d), dir = RouteDirection(data_, d);
            const glm::vec2 right(dir.y, -dir.x);
            const auto row = static_cast<uint32_t>(mesh->positions.size());
            for (int j = 0; j <= kAcross; ++j) {
                const float across = -half + 2.0f * half * static_cast<float>(j) / kAcross;
                const glm::vec2 q = p + right * across;
                mesh->positions.emplace_back(q.x, terrain_.HeightAt(q.x, q.y) + kLift, q.y);
                mesh->uvs.emplace_back((across + half) * 0.25f, d * 0.25f);
            }
            if (joined)
                for (uint32_t j = 0; j < kAcross; ++j) {
                    const uint32_t a = row - (kAcross + 1) + j, b = row + j;
                    // Counter-clockwise seen from above: `right` is clockwise of the way on.
                    mesh->indices.insert(mesh->indices.end(), {a, b, a + 1, a + 1, b, b + 1});
                }
            joined = true;
        }
        if (d >= length) break;
    }
    if (mesh->indices.empty()) return;
    mesh->RecalculateNormals();
    eng::ObjectRef o = world().CreateObject("Road", &gameObject());
    o->AddComponent<eng::MeshFilter>()->mesh = mesh;
    auto look = o->AddComponent<eng::MeshRenderer>();
    look->mesh = "";
    look->texture = RoadTexture(data_);
    look->color = glm::mix(data_.look.road, glm::vec4(1.0f), 0.6f);  // the texture carries the colour
    look->castShadows = false;
}

void LevelBuilder::Patch(const LevelPatch& patch) {
    const glm::vec3 centre = OnGround(patch.at + patch.length * 0.5f, patch.offset);
    const Surface& surface = SurfaceFor(patch.tag);
    if (!surface.sheet) {
        // A marked place for a challenge that arrives later: a post, no ground.
        eng::GameObject& slot =
            Look(world(), &gameObject(), "Slot_" + patch.tag, "cylinder",
                 centre + glm::vec3(0.0f, 0.6f, 0.0f), glm::vec3(0.25f, 1.2f, 0.25f), surface.colour);
        slot.SetTag(patch.tag);
        eng::MarkStatic(slot);
        return;
    }
    // A sheet a few centimetres over the ground, following it, so a wheel's
    // ray meets the tagged surface first and never a kerb.
    const glm::vec2 d = RouteDirection(data_, patch.at + patch.length * 0.5f), right(d.y, -d.x);
    const int nx = std::max(1, static_cast<int>(std::ceil(patch.width / 2.0f)));
    const int nz = std::max(1, static_cast<int>(std::ceil(patch.length / 2.0f)));
    auto mesh = std::make_shared<eng::Mesh>();
    for (int j = 0; j <= nz; ++j)
        for (int i = 0; i <= nx; ++i) {
            const float u = (static_cast<float>(i) / static_cast<float>(nx) - 0.5f) * patch.width;
            const float v = (static_cast<float>(j) / static_cast<float>(nz) - 0.5f) * patch.length;
            const glm::vec2 w = glm::vec2(centre.x, centre.z) + right * u + d * v;
            mesh->positions.emplace_back(w.x - centre.x, terrain_.HeightAt(w.x, w.y) + 0.04f - centre.y,
                                         w.y - centre.z);
            mesh->uvs.emplace_back(u * 0.25f, v * 0.25f);
        }
    const auto row = static_cast<uint32_t>(nx + 1);
    for (int j = 0; j < nz; ++j)
        for (int i = 0; i < nx; ++i) {
            const auto k = static_cast<uint32_t>(j) * row + static_cast<uint32_t>(i);
            // Counter-clockwise seen from above whichever way the route runs.
            const glm::vec3 a = mesh->positions[k], b = mesh->positions[k + 1], c = mesh->positions[k + row];
            if (glm::cross(b - a, c - a).y > 0.0f)
                mesh->indices.insert(mesh->indices.end(), {k, k + 1, k + row, k + 1, k + row + 1, k + row});
            else
                mesh->indices.insert(mesh->indices.end(), {k, k + row, k + 1, k + 1, k + row, k + row + 1});
        }
    mesh->RecalculateNormals();
    eng::MeshRenderer& look = AddMeshObject(world(), &gameObject(), "Patch_" + patch.tag, patch.tag, mesh);
    look.transform().localPosition = centre;
    look.texture = surface.texture;
    look.color = surface.tint;
    look.castShadows = false;
    // A ford's water runs across the road (u is across), so it stays out of
    // the merged static meshes; every other sheet lies still.
    if (patch.tag == surface_tag::kWater)
        look.gameObject().AddComponent<Offset_>()->Speed = 0.002f;
    else
        look.isStatic = true;
}

void LevelBuilder::Prop(const LevelProp& prop) {
    const float yaw = Heading(prop.at) + prop.yaw;
    if (prop.kind == "rock") {
        const float r = prop.size;
        eng::ObjectRef o = world().CreateObject("Rock", &gameObject());
        o->transform().localPosition = OnGround(prop.at, prop.offset, r * 0.35f);
        auto c = std::make_shared<eng::SphereCollider>();
        c->radius = r;
        o->AddComponent(c);
        AddLook(*o, "sphere", glm::vec3(2.0f * r), glm::vec4(0.52f, 0.50f, 0.47f, 1.0f)).isStatic = true;
    } else if (prop.kind == "log") {
        const float r = prop.size;
        eng::MarkStatic(AddLog(world(), &gameObject(), "Log", OnGround(prop.at, prop.offset, r * 0.6f), yaw,
                               r, prop.length, kBark));
    } else if (prop.kind == "ramp") {
        // A hump: up and down at the same angle, `size` high over `length` m.
        const float half = prop.length * 0.5f, degrees = glm::degrees(std::atan2(prop.size, half));
        const float slope = std::hypot(half, prop.size);
        const glm::vec3 base = OnGround(prop.at, prop.offset);
        const glm::vec2 d = RouteDirection(data_, prop.at);
        const glm::vec3 along(d.x, 0.0f, d.y);
        const float width = std::max(4.0f, data_.roadWidth - 2.0f);
        for (int up = 0; up < 2; ++up) {
            const float sign = up == 0 ? 1.0f : -1.0f;
            const float a = glm::radians(degrees);
            const glm::vec3 mid = base + along * (half * (up == 0 ? 0.5f : 1.5f)) +
                                  glm::vec3(0.0f, prop.size * 0.5f - 0.5f * std::cos(a), 0.0f);
            eng::MarkStatic(AddStaticBox(world(), &gameObject(), up == 0 ? "RampUp" : "RampDown", "Untagged",
                                         mid, glm::vec3(width, 1.0f, slope),
                                         glm::vec3(-sign * degrees, yaw, 0.0f),
                                         glm::vec4(0.58f, 0.50f, 0.40f, 1.0f)));
        }
    } else if (prop.kind == "bridge") {
        Bridge(prop);
    } else if (prop.kind == "tree") {
        const float s = prop.size;
        eng::ObjectRef o = world().CreateObject("Tree", &gameObject());
        o->SetTag(surface_tag::kWinch);  // a trunk a winch can hold on to
        FitAnchor(*o);
        o->transform().localPosition = OnGround(prop.at, prop.offset);
        auto c = std::make_shared<eng::CapsuleCollider>();
        c->radius = 0.3f * s;
        c->height = 4.0f * s;
        c->center = glm::vec3(0.0f, 2.0f * s, 0.0f);
        o->AddComponent(c);
        Look(world(), o.get(), "Trunk", "cylinder", glm::vec3(0.0f, 1.5f * s, 0.0f),
             glm::vec3(0.6f * s, 3.0f * s, 0.6f * s), kBark);
        Look(world(), o.get(), "Crown", "cone", glm::vec3(0.0f, 4.5f * s, 0.0f),
             glm::vec3(3.2f * s, 5.0f * s, 3.2f * s),
             data_.look.ground * 0.6f + glm::vec4(0.0f, 0.1f, 0.0f, 0.4f));
        eng::MarkStatic(*o);
    }
}

// A plank deck from the road at `at` to the road `length` m on, straight
// over whatever lies between (a ford, a ditch). The deck is one box, so a
// wheel's ray meets a flat top; planks, rails and piles are looks only and
// nothing at its sides can catch a wheel.
void LevelBuilder::Bridge(const LevelProp& prop) {
    constexpr float kLift = 0.05f;   // the deck's top over the road at its ends
    constexpr float kDeck = 0.35f;   // thickness of the deck collider
    constexpr float kPlank = 0.12f;  // thickness of a plank's look
    const glm::vec3 a = OnGround(prop.at, prop.offset, kLift);
    const glm::vec3 b = OnGround(prop.at + prop.length, prop.offset, kLift);
    const glm::vec3 span = b - a;
    const float run = std::hypot(span.x, span.z), length = glm::length(span);
    const float yaw = glm::degrees(std::atan2(span.x, span.z));
    const float pitch = -glm::degrees(std::atan2(span.y, run));
    const float width = prop.size;
    const glm::vec3 up =
        glm::normalize(glm::vec3(-span.x * span.y, run * run, -span.z * span.y) / (run * length));

    eng::ObjectRef deck = world().CreateObject("Bridge", &gameObject());
    deck->transform().localPosition = (a + b) * 0.5f - up * (kDeck * 0.5f);
    deck->transform().SetLocalEulerAngles(glm::vec3(pitch, yaw, 0.0f));
    auto collider = std::make_shared<eng::BoxCollider>();
    collider->size = glm::vec3(width, kDeck, length);
    deck->AddComponent(collider);
    // In the deck's own frame: x across, y up from its centre, z along. The
    // timber is one mesh, so a bridge costs a draw call, not one per plank.
    auto timber = std::make_shared<eng::Mesh>();
    auto piece = [&](const char* shape, const glm::vec3& at, const glm::vec3& size, const glm::vec4& colour,
                     const glm::vec3& degrees = glm::vec3(0.0f)) {
        const glm::mat4 m = glm::translate(glm::mat4(1.0f), at) * glm::mat4_cast(eng::EulerToQuat(degrees)) *
                            glm::scale(glm::mat4(1.0f), size);
        eng::AppendMesh(*timber, *eng::BuiltinMesh(shape), m, colour);
    };
    const float topY = kDeck * 0.5f;
    piece("box", glm::vec3(0.0f, topY - kPlank - 0.1f, 0.0f), glm::vec3(width - 0.6f, 0.2f, length),
          Shade(kBark, 0.7f));
    const int planks = std::max(2, static_cast<int>(length / 0.9f));
    const float pitchAlong = length / static_cast<float>(planks);
    for (int i = 0; i < planks; ++i) {
        const float z = -length * 0.5f + pitchAlong * (static_cast<float>(i) + 0.5f);
        const float shade = 0.9f + 0.12f * static_cast<float>((i * 7) % 3) / 2.0f;
        piece("box", glm::vec3(0.0f, topY - kPlank * 0.5f, z), glm::vec3(width, kPlank, pitchAlong - 0.08f),
              Shade(kBark, shade * 1.25f));
    }
    for (float side : {-1.0f, 1.0f}) {
        const float x = side * (width * 0.5f - 0.15f);
        piece("capsule", glm::vec3(x, topY + 0.75f, 0.0f), glm::vec3(0.2f, length, 0.2f), kBark,
              glm::vec3(90.0f, 0.0f, 0.0f));
        const int posts = std::max(2, static_cast<int>(length / 4.0f) + 1);
        for (int i = 0; i < posts; ++i) {
            const float z = -length * 0.5f + length * static_cast<float>(i) / static_cast<float>(posts - 1);
            piece("box", glm::vec3(x, topY + 0.4f, z), glm::vec3(0.18f, 0.8f, 0.18f), kBark);
        }
    }
    // Piles down to the ground wherever it falls away beneath the deck,
    // placed in the level and carried into the deck's frame.
    const glm::mat4 toDeck = glm::inverse(deck->transform().LocalMatrix());
    const glm::vec3 along = span / length;
    const glm::vec3 right = glm::normalize(glm::cross(along, glm::vec3(0.0f, 1.0f, 0.0f)));
    for (float s = 3.0f; s < length - 2.0f; s += 4.0f)
        for (float side : {-1.0f, 1.0f}) {
            const glm::vec3 top =
                a + along * s + right * (side * (width * 0.5f - 0.4f)) - glm::vec3(0, kDeck, 0);
            const float ground = terrain_.HeightAt(top.x, top.z) - 0.3f;
            if (top.y - ground < 0.6f) continue;
            const glm::mat4 m =
                toDeck * glm::translate(glm::mat4(1.0f), glm::vec3(top.x, (top.y + ground) * 0.5f, top.z)) *
                glm::scale(glm::mat4(1.0f), glm::vec3(0.35f, top.y - ground, 0.35f));
            eng::AppendMesh(*timber, *eng::BuiltinMesh("cylinder"), m, Shade(kBark, 0.8f));
        }
    eng::ObjectRef look = world().CreateObject("Timber", deck.get());
    look->AddComponent<eng::MeshFilter>()->mesh = timber;
    auto drawn = look->AddComponent<eng::MeshRenderer>();
    drawn->mesh = "";
    drawn->isStatic = true;
}

eng::GameObject& LevelBuilder::Line(const std::string& name, float distance) {
    eng::ObjectRef o = world().CreateObject(name, &gameObject());
    o->transform().localPosition = OnGround(distance, 0.0f);
    o->transform().SetLocalEulerAngles(glm::vec3(0.0f, Heading(distance), 0.0f));
    const float span = data_.roadWidth + 6.0f;
    auto trigger = std::make_shared<eng::BoxCollider>();
    trigger->isTrigger = true;
    trigger->size = glm::vec3(span, 5.0f, 2.0f);
    trigger->center = glm::vec3(0.0f, 2.5f, 0.0f);
    o->AddComponent(trigger);
    // Posts and a banner, a look only: a truck that drifts wide must not stop on them.
    for (float side : {-0.5f, 0.5f})
        Look(world(), o.get(), "Post", "box", glm::vec3(side * span, 2.0f, 0.0f), glm::vec3(0.3f, 4.0f, 0.3f),
             kLineColour);
    Look(world(), o.get(), "Banner", "box", glm::vec3(0.0f, 4.2f, 0.0f), glm::vec3(span, 0.6f, 0.1f),
         name == "FinishDedect" ? glm::vec4(0.9f, 0.2f, 0.15f, 1.0f) : glm::vec4(0.2f, 0.6f, 0.25f, 1.0f));
    eng::MarkStatic(*o);
    return *o;
}

void LevelBuilder::Clock() {
    if (data_.countdown > 0) {
        auto clock = std::make_shared<Timer_Script>();
        clock->Minutes = static_cast<float>(data_.countdown / 60);
        clock->Sec_ = static_cast<float>(data_.countdown % 60);
        clock->Timerdisplay = timerLabel;
        if (timerLabel) timerLabel->text = clock->Text();  // the full time, before the first tick
        gameObject().AddComponent(clock);
        gameObject().AddComponent(std::make_shared<LevelTimeUp>());
    } else {
        auto clock = std::make_shared<Timer_Script1>();
        clock->Timerdisplay = timerLabel;
        gameObject().AddComponent(clock);
    }
}

void LevelBuilder::Sky() {
    auto* sky = world().FindObjectOfType<eng::RenderSettings>();
    if (!sky) return;
    sky->skyColor = data_.look.sky;
    sky->horizonColor = data_.look.horizon;
    sky->fogColor = data_.look.fog;
    sky->fogEnd = data_.look.fogEnd;
    sky->groundColor = data_.look.ground;
}

void LevelBuilder::Register(eng::Registry& registry) {
    registry.Register<LevelBuilder>("LevelBuilder")
        .Field("file", &LevelBuilder::file)
        .Field("seed", &LevelBuilder::seed)
        .Field("difficulty", &LevelBuilder::difficulty)
        .Field("timerLabel", &LevelBuilder::timerLabel)
        .Field("number", &LevelBuilder::number)
        .Field("captionLabel", &LevelBuilder::captionLabel)
        .Field("distanceLabel", &LevelBuilder::distanceLabel);
}
