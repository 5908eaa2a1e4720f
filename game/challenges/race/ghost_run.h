#pragma once

#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <optional>
#include <string>
#include <vector>

// One run of a race course as a ghost replays it: the truck's pose every
// `interval` fixed steps from the start line, and the run's length in fixed
// steps (a finer time than the course's whole seconds, so ties still order).
struct GhostRun {
    struct Pose {
        glm::vec3 position{0.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    };
    int64_t steps = 0;
    int interval = 6;
    std::vector<Pose> poses;

    // The pose `step` fixed steps after the start, eased between samples;
    // none past the last sample (the ghost has finished).
    std::optional<Pose> At(double step) const;
};

// Limits of a run read back from the store: an hour at 60 steps a second,
// sampled no finer than every step.
inline constexpr size_t kGhostMaxPoses = 60 * 60 * 60;
inline constexpr size_t kGhostMaxText = size_t{8} << 20;

// "g1 <steps> <interval> x y z qx qy qz qw ..." with centimetre positions.
std::string EncodeGhostRun(const GhostRun& run);
// Reads what EncodeGhostRun wrote; anything else (cut short, a number out of
// range, too long) gives none, with the reason in `error`.
std::optional<GhostRun> DecodeGhostRun(const std::string& text, std::string& error);
