#pragma once

#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <string>
#include <string_view>
#include <thread>

// Two kinds of check, as the engine tells program bugs from bad input:
//
// ENG_ASSERT(cond, msg): a program bug. Logged with file:line, then the
// process aborts. On in debug and in the sanitizer build (OFFROAD_CHECKS, set
// by the build, not tied to NDEBUG, so CI runs them); compiled out in release,
// where the condition is not even evaluated.
//
// ENG_REFUSE_IF(cond, msg): bad input at an entry point of the engine (a NaN
// force, a second registration of a live body). Logged as an error naming the
// call and how to fix it, and the call returns without doing anything, in
// every build: one bad value from a level file or a broken controller must
// not poison the physics world or crash a player's game.

namespace eng::check {

[[noreturn]] void AssertFailed(const char* condition, std::string_view message, const char* file, int line);
void Refused(std::string_view message);

inline bool Finite(float v) {
    return std::isfinite(v);
}
inline bool Finite(const glm::vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
inline bool Finite(const glm::quat& q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}
std::string Show(const glm::vec3& v);
std::string Show(const glm::quat& q);

// The thread an engine object belongs to. The world, the physics world, the
// mixer's controls and the renderer are driven by the main loop alone (workers
// hand their results over through futures and queues), so a call from another
// thread is a bug that only a race would show later: ENG_ASSERT_THREAD checks
// it at the entry point. The thread is the one that made the object.
class OwnerThread {
  public:
    OwnerThread() : id_(std::this_thread::get_id()) {}
    bool current() const { return std::this_thread::get_id() == id_; }

  private:
    std::thread::id id_;
};

}  // namespace eng::check

#if defined(OFFROAD_CHECKS)
#define ENG_ASSERT(cond, msg)                                                      \
    do {                                                                           \
        if (!(cond)) ::eng::check::AssertFailed(#cond, (msg), __FILE__, __LINE__); \
    } while (false)
#else
#define ENG_ASSERT(cond, msg) \
    do {                      \
        (void)sizeof(cond);   \
    } while (false)
#endif

#define ENG_ASSERT_THREAD(owner, call) \
    ENG_ASSERT((owner).current(), call ": called from a thread that does not own it")

#define ENG_REFUSE_IF(cond, msg)          \
    do {                                  \
        if (cond) {                       \
            ::eng::check::Refused((msg)); \
            return;                       \
        }                                 \
    } while (false)
