/*
 * Turns rows of numbers into colliders and looks under the component's object. Awake lays the
 * ground first, then checks the length of each row before handing its numbers to the matching lane
 * builder, which works out centres and sizes for the static prop helpers. Ground and Pit both read
 * the pit rows and must agree on the hole's outline, or gaps or covered pits result. The lists are
 * read during Awake only, so later changes to them build nothing.
 */
#include "game/content/proving_ground.h"

#include <algorithm>
#include <cmath>
#include <glm/trigonometric.hpp>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/data/registry.h"
#include "engine/physics/shape_colliders.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "game/content/static_props.h"
#include "game/content/surfaces.h"

namespace {

// Steepness of both pit ramps; with the depth it fixes how much of the pit's length they use up.
constexpr float kPitRampDegrees = 12.0f;
// Used by Ground for the hole and by Pit for its floor: an 8 m lane gives 12 m in both.
constexpr float kPitMargin = 2.0f;  // each side of the lane

// Guards the indexing in Awake: a short row costs one warning and its prop, and the other rows are
// still built. Numbers beyond `n` are ignored.
bool Has(const std::vector<float>& v, size_t n, const char* what, size_t index) {
    if (v.size() >= n) return true;
    eng::log::Warning(std::string("proving ground: ") + what + "[" + std::to_string(index) + "] needs " +
                      std::to_string(n) + " numbers; skipped");
    return false;
}

}  // namespace

eng::GameObject& ProvingGroundBuilder::Box(const std::string& name, const std::string& tag,
                                           const glm::vec3& centre, const glm::vec3& size,
                                           const glm::vec4& colour) {
    return AddStaticBox(world(), &gameObject(), name, tag, centre, size, glm::vec3(0.0f), colour);
}

void ProvingGroundBuilder::Awake() {
    Ground();
    for (size_t i = 0; i < slopes.size(); ++i)
        if (Has(slopes[i], 2, "slopes", i)) Slope(slopes[i][0], slopes[i][1]);
    // The count is a float in the row and is cut to a whole number: 12.9 makes 12 logs, and zero
    // or less makes none.
    for (size_t i = 0; i < bumps.size(); ++i)
        if (Has(bumps[i], 5, "bumps", i))
            Bumps(bumps[i][0], bumps[i][1], static_cast<int>(bumps[i][2]), bumps[i][3], bumps[i][4]);
    for (size_t i = 0; i < steps.size(); ++i)
        if (Has(steps[i], 4, "steps", i)) Step(steps[i][0], steps[i][1], steps[i][2], steps[i][3]);
    for (size_t i = 0; i < pits.size(); ++i)
        if (Has(pits[i], 4, "pits", i)) Pit(pits[i][0], pits[i][1], pits[i][2], pits[i][3]);
    // A patch without a tag of its own becomes "Untagged", which SurfaceFor colours as ordinary
    // ground.
    for (size_t i = 0; i < patches.size(); ++i)
        if (Has(patches[i], 4, "patches", i))
            Patch(patches[i][0], patches[i][1], patches[i][2], patches[i][3],
                  i < patchTags.size() ? patchTags[i] : std::string("Untagged"));
}

void ProvingGroundBuilder::Ground() {
    // The ground is cut into strips along x so that pits can open a hole in it.
    struct Hole {
        float x0, x1, z0, z1;
    };
    std::vector<Hole> holes;
    // Short rows are passed over silently, as Awake's pit loop warns about them. The default pit
    // {-50, 20, 1, 30} cuts x -56 to -44 and z 20 to 50.
    for (const auto& p : pits)
        if (p.size() >= 4)
            holes.push_back({p[0] - laneWidth * 0.5f - kPitMargin, p[0] + laneWidth * 0.5f + kPitMargin, p[1],
                             p[1] + p[3]});
    // The sweep below goes from left to right, so holes must come in order of x, and they must not
    // share any x: the strips before and behind one hole know nothing of another.
    std::sort(holes.begin(), holes.end(), [](const Hole& a, const Hole& b) { return a.x0 < b.x0; });
    const float zBack = -groundBack, zFront = groundFront;
    std::vector<GroundRect> rects;
    auto strip = [&](float x0, float x1, float z0, float z1) {
        // Drops slivers under a centimetre, and also the empty or negative spans left when a hole
        // touches an edge.
        if (x1 - x0 > 0.01f && z1 - z0 > 0.01f) rects.push_back({x0, x1, z0, z1});
    };
    // `x` is how far the ground is finished. With the default pit the strips are -120 to -56 in
    // full, -56 to -44 before z 20 and after z 50, then -44 to 120 in full.
    float x = -groundWidth * 0.5f;
    for (const Hole& h : holes) {
        strip(x, h.x0, zBack, zFront);
        strip(h.x0, h.x1, zBack, h.z0);
        strip(h.x0, h.x1, h.z1, zFront);
        x = h.x1;
    }
    strip(x, groundWidth * 0.5f, zBack, zFront);
    AddFlatGround(world(), &gameObject(), "Ground", "Untagged", rects, 0.0f, groundColor);
}

void ProvingGroundBuilder::Slope(float x, float degrees) {
    const float a = glm::radians(degrees);
    // At 10 degrees a 30 m ramp covers 29.54 m of ground and climbs 5.21 m, so the plateau runs
    // from z 49.54 to 61.54 and the way down ends near z 91.09.
    const float run = rampLength * std::cos(a), rise = rampLength * std::sin(a);
    const std::string n = "Slope" + std::to_string(static_cast<int>(std::lround(degrees)));
    const float z0 = 20.0f;
    AddRamp(world(), &gameObject(), n + "Up", "Untagged", glm::vec3(x, 0.0f, z0), degrees, rampLength,
            laneWidth, rampColor);
    Box(n + "Top", "Untagged", glm::vec3(x, rise * 0.5f, z0 + run + plateauLength * 0.5f),
        glm::vec3(laneWidth, rise, plateauLength), rampColor);
    AddRamp(world(), &gameObject(), n + "Down", "Untagged", glm::vec3(x, rise, z0 + run + plateauLength),
            -degrees, rampLength, laneWidth, rampColor);
}

void ProvingGroundBuilder::Bumps(float x, float z, int count, float spacing, float radius) {
    // Centres lie at ground height, so half of each log is buried and a radius of 0.25 makes a
    // bump 0.25 m high.
    for (int i = 0; i < count; ++i)  // lying across the lane
        AddLog(world(), &gameObject(), "Bump" + std::to_string(i),
               glm::vec3(x, 0.0f, z + spacing * static_cast<float>(i)), 0.0f, radius, laneWidth,
               glm::vec4(0.45f, 0.32f, 0.2f, 1.0f));
}

void ProvingGroundBuilder::Step(float x, float z, float height, float length) {
    // `z` is the near face and the block stands on the ground, hence half the length and half the
    // height.
    Box("Step", "Untagged", glm::vec3(x, height * 0.5f, z + length * 0.5f),
        glm::vec3(laneWidth, height, length), rampColor);
}

// Ramp, floor and ramp laid end to end from `z`. At depth 1 each ramp covers 4.70 m of ground,
// leaving 20.59 m of floor in a 30 m pit. The length must hold both runs and the 0.5 m minimum
// floor for the far ramp to end at the edge Ground cut.
void ProvingGroundBuilder::Pit(float x, float z, float depth, float length) {
    const float width = laneWidth + 2.0f * kPitMargin;
    const float a = glm::radians(kPitRampDegrees);
    const float slope = depth / std::sin(a), run = depth / std::tan(a);
    const float floorLength = std::max(0.5f, length - 2.0f * run);
    // The halves of alpha add up to 1, so the pit's ground is opaque.
    const glm::vec4 mud = SurfaceFor(surface_tag::kWater).colour * 0.5f + glm::vec4(0.2f, 0.15f, 0.1f, 0.5f);
    AddRamp(world(), &gameObject(), "PitIn", surface_tag::kWater, glm::vec3(x, 0.0f, z), -kPitRampDegrees,
            slope, width, mud);
    // The box is 1 m thick, so its top lies exactly at -depth, where the ramps meet it.
    Box("PitFloor", surface_tag::kWater, glm::vec3(x, -depth - 0.5f, z + run + floorLength * 0.5f),
        glm::vec3(width, 1.0f, floorLength), mud);
    AddRamp(world(), &gameObject(), "PitOut", surface_tag::kWater,
            glm::vec3(x, -depth, z + run + floorLength), kPitRampDegrees, slope, width, mud);
    // The water itself is only a look; the pit's ground carries the "water" tag.
    eng::ObjectRef water = world().CreateObject("Water", &gameObject());
    // Spans the whole hole just below ground level, and gets no collider, so wheels pass through
    // it.
    water->transform().localPosition = glm::vec3(x, -0.1f, z + length * 0.5f);
    AddLook(*water, "box", glm::vec3(width, 0.02f, length), glm::vec4(0.2f, 0.4f, 0.7f, 0.55f));
}

void ProvingGroundBuilder::Patch(float x, float z, float width, float length, const std::string& tag) {
    // Sunk into the ground so only a centimetre shows: a wheel notices the
    // tag, not a kerb.
    Box("Patch_" + tag, tag, glm::vec3(x, -0.09f, z + length * 0.5f), glm::vec3(width, 0.2f, length),
        SurfaceFor(tag).colour);
}

// A new tunable member has to be added here as well as in the class.
void ProvingGroundBuilder::Register(eng::Registry& registry) {
    registry.Register<ProvingGroundBuilder>("ProvingGroundBuilder")
        .Field("groundWidth", &ProvingGroundBuilder::groundWidth)
        .Field("groundFront", &ProvingGroundBuilder::groundFront)
        .Field("groundBack", &ProvingGroundBuilder::groundBack)
        .Field("laneWidth", &ProvingGroundBuilder::laneWidth)
        .Field("rampLength", &ProvingGroundBuilder::rampLength)
        .Field("plateauLength", &ProvingGroundBuilder::plateauLength)
        .Field("slopes", &ProvingGroundBuilder::slopes)
        .Field("bumps", &ProvingGroundBuilder::bumps)
        .Field("steps", &ProvingGroundBuilder::steps)
        .Field("pits", &ProvingGroundBuilder::pits)
        .Field("patches", &ProvingGroundBuilder::patches)
        .Field("patchTags", &ProvingGroundBuilder::patchTags)
        .Field("groundColor", &ProvingGroundBuilder::groundColor)
        .Field("rampColor", &ProvingGroundBuilder::rampColor);
}
