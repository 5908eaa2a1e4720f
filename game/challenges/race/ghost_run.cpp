#include "game/challenges/race/ghost_run.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <glm/common.hpp>

namespace {

constexpr const char* kVersion = "g1";
constexpr float kWorldLimit = 1.0e5f;  // m: no level reaches this far

// Reads one number of [lo, hi] at `at`, moving past it and one space.
template <class T>
bool Next(const std::string& text, size_t& at, T lo, T hi, T& out) {
    while (at < text.size() && text[at] == ' ')
        ++at;
    const char* begin = text.data() + at;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(begin, end, out);
    if (ec != std::errc() || ptr == begin) return false;
    if constexpr (std::is_floating_point_v<T>) {
        if (!std::isfinite(out)) return false;
    }
    if (out < lo || out > hi) return false;
    at += static_cast<size_t>(ptr - begin);
    return true;
}

}  // namespace

std::optional<GhostRun::Pose> GhostRun::At(double step) const {
    if (poses.empty() || interval <= 0 || step < 0.0) return std::nullopt;
    const double index = step / interval;
    const size_t i = static_cast<size_t>(index);
    if (i + 1 >= poses.size()) {
        if (i + 1 == poses.size() && index == static_cast<double>(i)) return poses.back();
        return std::nullopt;
    }
    const float t = static_cast<float>(index - static_cast<double>(i));
    Pose p;
    p.position = glm::mix(poses[i].position, poses[i + 1].position, t);
    p.rotation = glm::slerp(poses[i].rotation, poses[i + 1].rotation, t);
    return p;
}

std::string EncodeGhostRun(const GhostRun& run) {
    std::string out =
        std::string(kVersion) + " " + std::to_string(run.steps) + " " + std::to_string(run.interval);
    char buf[160];
    for (const GhostRun::Pose& p : run.poses) {
        const glm::quat& q = p.rotation;
        std::snprintf(buf, sizeof buf, " %.2f %.2f %.2f %.4f %.4f %.4f %.4f", p.position.x, p.position.y,
                      p.position.z, q.x, q.y, q.z, q.w);
        out += buf;
    }
    return out;
}

std::optional<GhostRun> DecodeGhostRun(const std::string& text, std::string& error) {
    if (text.size() > kGhostMaxText) {
        error = "longer than " + std::to_string(kGhostMaxText) + " bytes";
        return std::nullopt;
    }
    if (text.rfind(std::string(kVersion) + " ", 0) != 0) {
        error = "not a ghost run of this version";
        return std::nullopt;
    }
    GhostRun run;
    size_t at = 2;
    if (!Next<int64_t>(text, at, 1, static_cast<int64_t>(kGhostMaxPoses) * 60, run.steps) ||
        !Next<int>(text, at, 1, 600, run.interval)) {
        error = "no length or interval";
        return std::nullopt;
    }
    while (true) {
        while (at < text.size() && text[at] == ' ')
            ++at;
        if (at == text.size()) break;
        if (run.poses.size() == kGhostMaxPoses) {
            error = "more than " + std::to_string(kGhostMaxPoses) + " poses";
            return std::nullopt;
        }
        GhostRun::Pose p;
        float q[4];
        bool ok = Next(text, at, -kWorldLimit, kWorldLimit, p.position.x) &&
                  Next(text, at, -kWorldLimit, kWorldLimit, p.position.y) &&
                  Next(text, at, -kWorldLimit, kWorldLimit, p.position.z);
        for (float& c : q)
            ok = ok && Next(text, at, -1.01f, 1.01f, c);
        if (!ok) {
            error = "pose " + std::to_string(run.poses.size()) + " is broken";
            return std::nullopt;
        }
        const glm::quat r(q[3], q[0], q[1], q[2]);
        const float length = glm::length(r);
        if (length < 0.5f) {
            error = "pose " + std::to_string(run.poses.size()) + " has no rotation";
            return std::nullopt;
        }
        p.rotation = r / length;
        run.poses.push_back(p);
    }
    if (run.poses.empty()) {
        error = "no poses";
        return std::nullopt;
    }
    return run;
}
