#pragma once

#include <glm/vec4.hpp>
#include <span>
#include <string_view>

namespace eng {
struct FrictionPreset;
}

// The ground tags a level's colliders carry. The engine only reports a hit
// collider's tag; what a tag means to the game lives in the table below.
namespace surface_tag {
inline constexpr const char* kSand = "sand";
inline constexpr const char* kMud = "ice";  // the game's mud: slippery, dirties the truck
inline constexpr const char* kWater = "water";
inline constexpr const char* kGravel = "gravel";
inline constexpr const char* kWinch = "winchenable";  // ground where the winch can be used
inline constexpr const char* kTow = "towcar";         // ground next to a car to be towed
}  // namespace surface_tag

// The on-screen hint a surface shows while the truck is on it.
enum class SurfaceHint { None, Sand, Mud, Water, Winch, Tow };
// What a surface does to the truck's mud look when it is entered.
enum class SurfaceMud { Keep, Apply, Clean };

// One kind of ground: how the wheels grip, the hint and mud it brings, and
// how a level draws it.
struct Surface {
    std::string_view tag;
    std::string_view preset;  // the wheels' friction preset, one of the engine's built-in names
    SurfaceHint hint = SurfaceHint::None;
    SurfaceMud mud = SurfaceMud::Keep;
    // A sheet of ground in a level. False: the tag marks a place for a
    // challenge (a post), not ground of its own.
    bool sheet = true;
    std::string_view texture;  // procedural texture of the sheet
    glm::vec4 tint{1.0f};      // multiplies the texture (alpha: see-through water)
    glm::vec4 colour{1.0f};    // flat colour where a surface is drawn untextured (the proving ground)
};

// Every surface tag, in the order a level file's errors list them.
std::span<const Surface> Surfaces();
// The surface with this tag; null for any other tag.
const Surface* FindSurface(std::string_view tag);
// The surface under a wheel: any tag that is not a surface is ordinary ground.
const Surface& SurfaceFor(std::string_view tag);
// The friction preset a wheel on ground tagged `tag` drives with.
const eng::FrictionPreset& SurfaceFriction(std::string_view tag);
