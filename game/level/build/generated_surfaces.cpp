#include "game/level/build/generated_surfaces.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "game/content/surfaces.h"
#include "game/level/build/level_data.h"

namespace {

// The steepest climb a patch of each grip may sit on, from what the starter
// truck still crosses with a run-up (the autopilot's levels hold it to it).
float GradeLimit(const std::string& tag) {
    if (tag == surface_tag::kMud || tag == surface_tag::kWater) return 0.10f;
    if (tag == surface_tag::kSand) return 0.16f;
    return 1.0f;
}

bool Sheet(const LevelPatch& p) {
    const Surface* s = FindSurface(p.tag);
    return !s || s->sheet;
}

}  // namespace

float SteepestGrade(const LevelData& level, float from, float to) {
    constexpr float kStep = 2.0f;
    float steepest = 0.0f;
    for (float d = from; d < to; d += kStep)
        steepest =
            std::max(steepest, std::abs(RouteElevation(level, d + kStep) - RouteElevation(level, d)) / kStep);
    return steepest;
}

void SettleGeneratedSurfaces(LevelData& level, float difficulty) {
    std::vector<LevelPatch> sheets, posts;
    for (const LevelPatch& p : level.patches)
        (Sheet(p) ? sheets : posts).push_back(p);

    // A bog is mostly mud and a forest floor often is: their mud runs longer.
    if (level.region == "Bog" || level.region == "Forest")
        for (LevelPatch& p : sheets)
            if (p.tag == surface_tag::kMud) p.length *= 2.0f;

    // Off the climbs first: each slippery sheet moves to the nearest stretch
    // flat enough for it, looked for in both directions; none found, it
    // becomes gravel, which grips like the road.
    const float first = 50.0f, last = FinishDistance(level) - 30.0f;
    const float slack = 0.04f * difficulty;  // harder scenes keep steeper slippery climbs
    for (LevelPatch& p : sheets) {
        const float limit = GradeLimit(p.tag) + slack;
        if (limit >= 1.0f || SteepestGrade(level, p.at, p.at + p.length) <= limit) continue;
        bool moved = false;
        for (float shift = 4.0f; shift < 200.0f && !moved; shift += 4.0f)
            for (float dir : {1.0f, -1.0f}) {
                const float at = p.at + dir * shift;
                if (at < first || at + p.length > last) continue;
                if (SteepestGrade(level, at, at + p.length) <= limit) {
                    p.at = at;
                    moved = true;
                    break;
                }
            }
        if (!moved) p.tag = surface_tag::kGravel;
    }

    // Then no two sheets on one spot.
    std::sort(sheets.begin(), sheets.end(),
              [](const LevelPatch& a, const LevelPatch& b) { return a.at < b.at; });
    std::vector<LevelPatch> laid;
    for (const LevelPatch& p : sheets) {
        if (!laid.empty() && laid.back().at + laid.back().length > p.at &&
            std::abs(laid.back().offset - p.offset) < 1.0f) {
            LevelPatch& q = laid.back();
            if (q.tag == p.tag) {
                q.length = std::max(q.at + q.length, p.at + p.length) - q.at;
                continue;
            }
            q.length = p.at - q.at;
            if (q.length < 6.0f) laid.pop_back();
        }
        laid.push_back(p);
    }
    laid.insert(laid.end(), posts.begin(), posts.end());
    level.patches = std::move(laid);
}
