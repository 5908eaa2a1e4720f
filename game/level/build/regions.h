#pragma once

#include <glm/vec4.hpp>
#include <span>
#include <string_view>

// A level's region: the ground a generated level is given and the scenery
// that grows beside its road, one row each, so a new region is one row.
struct Region {
    const char* name;
    const char* surface;  // tag of the region's own ground
    const char* groundTexture;
    const char* roadTexture;
    glm::vec4 ground, road, sky;  // colours of the field, the road and the sky
    float trees;                  // per 100 m of road, both sides
    float rocks;                  // per 100 m of road
    bool snowy;                   // white-tipped crowns
    bool pines;                   // tall narrow crowns rather than broad ones
};

// Every region, in the order a generated level's seed picks from.
std::span<const Region> Regions();
// Null for a name no region has (a level file may name its own).
const Region* FindRegion(std::string_view name);
