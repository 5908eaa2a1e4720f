#pragma once

#include <coroutine>
#include <exception>
#include <functional>
#include <utility>

#include "engine/core/time.h"

namespace eng {

// What a running sequence waits for before its next step.
struct SequenceWait {
    enum class Kind { None, ScaledTicks, RealTicks, Frames, Condition };
    Kind kind = Kind::None;
    int64_t ticks = 0;  // ScaledTicks / RealTicks: length of the wait in fixed steps of that clock
    int frames = 0;     // Frames: frames to let pass
    std::function<bool()> condition;
};

// A timed step sequence written as a coroutine:
//
//   Sequence LoadNext::Delayed() {
//       co_await WaitRealtime(1.5);
//       ...
//   }
//
// The world owns running sequences and resumes them in the frame's sequence
// phase; the awaitables below only record what to wait for.
class Sequence {
  public:
    struct promise_type {
        SequenceWait wait;
        Sequence get_return_object() { return Sequence(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Sequence() = default;
    explicit Sequence(Handle h) : handle_(h) {}
    Sequence(Sequence&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Sequence& operator=(Sequence&& o) noexcept {
        if (this != &o) {
            Reset();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    ~Sequence() { Reset(); }

    bool valid() const { return static_cast<bool>(handle_); }
    bool done() const { return !handle_ || handle_.done(); }
    SequenceWait& wait() { return handle_.promise().wait; }
    void Resume() { handle_.resume(); }

  private:
    void Reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

namespace detail {
struct WaitAwaiter {
    SequenceWait wait;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) noexcept { h.promise().wait = std::move(wait); }
    void await_resume() const noexcept {}
};
}  // namespace detail

// Waits on scaled game time (stops while the time scale is 0), to the nearest
// fixed step: WaitSeconds(0.5) is 30 ticks.
inline detail::WaitAwaiter WaitSeconds(double seconds) {
    return {{SequenceWait::Kind::ScaledTicks, SecondsToTicks(seconds), 0, {}}};
}
// Waits on real time (runs on while the game is paused), in ticks of the real clock.
inline detail::WaitAwaiter WaitRealtime(double seconds) {
    return {{SequenceWait::Kind::RealTicks, SecondsToTicks(seconds), 0, {}}};
}
// Resumes in the next frame's sequence phase (or after n frames).
inline detail::WaitAwaiter NextFrame(int frames = 1) {
    return {{SequenceWait::Kind::Frames, 0, frames, {}}};
}
// Resumes in the first sequence phase in which the condition holds.
inline detail::WaitAwaiter WaitUntil(std::function<bool()> condition) {
    return {{SequenceWait::Kind::Condition, 0, 0, std::move(condition)}};
}

}  // namespace eng
