#include "engine/core/check.h"

#include <cstdio>
#include <cstdlib>

#include "engine/core/log.h"

namespace eng::check {

void AssertFailed(const char* condition, std::string_view message, const char* file, int line) {
    log::Error(std::string(file) + ":" + std::to_string(line) + ": assertion failed: " + condition + ": " +
               std::string(message));
    std::fflush(stderr);
    std::abort();
}

void Refused(std::string_view message) {
    log::Error(message);
}

namespace {
std::string Num(float v) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(v));
    return text;
}
}  // namespace

std::string Show(const glm::vec3& v) {
    return "(" + Num(v.x) + ", " + Num(v.y) + ", " + Num(v.z) + ")";
}

std::string Show(const glm::quat& q) {
    return "(" + Num(q.w) + ", " + Num(q.x) + ", " + Num(q.y) + ", " + Num(q.z) + ")";
}

}  // namespace eng::check
