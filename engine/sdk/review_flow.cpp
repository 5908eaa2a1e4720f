/*
 * Holds each callback with a countdown and runs it from Advance, so nothing finishes unless the
 * caller keeps advancing real time.
 */
#include "engine/sdk/review_flow.h"

#include <utility>

#include "engine/core/log.h"

namespace eng::sdk {

constexpr double kAnswerDelay = 0.2;  // seconds, as a store answers

void ReviewFlow::RequestReviewFlow(std::function<void(int, Info)> done) {
    const Info info{next_++};
    waiting_.push_back({kAnswerDelay, [done = std::move(done), info] { done(0, info); }});
}

void ReviewFlow::LaunchReviewFlow(const Info& info, std::function<void(int)> done) {
    ++launches_;
    log::Info("review flow " + std::to_string(info.id) +
              " launched (the store shows nothing on this platform)");
    waiting_.push_back({kAnswerDelay, [done = std::move(done)] { done(0); }});
}

void ReviewFlow::Advance(double realDt) {
    // Due callbacks are moved out before the first one runs: a callback may request or launch
    // again, and that push into waiting_ would invalidate the iterator of the loop below.
    std::vector<std::function<void()>> due;
    for (auto it = waiting_.begin(); it != waiting_.end();) {
        it->left -= realDt;
        if (it->left <= 0) {
            due.push_back(std::move(it->run));
            it = waiting_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& run : due)
        run();
}

}  // namespace eng::sdk
