#include "engine/core/check.h"

#include <cstdio>
#include <cstdlib>

#include "engine/core/log.h"

namespace eng::check {

// Straight to stderr, not through the log: a test may have turned the log's
// printing off, and a worker's lines wait in its hold until taken, so the one
// line that says why the process stops would be lost with it.
void AssertFailed(const char* condition, std::string_view message, const char* file, int line) {
    std::fprintf(stderr, "[error] %s:%d: assertion failed: %s: %.*s\n", file, line, condition,
                 static_cast<int>(message.size()), message.data());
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
