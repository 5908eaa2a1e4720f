#pragma once

#include <functional>
#include <string>
#include <vector>

namespace eng::sdk {

// The store's in-app review flow. On this build a request and a launch each
// end with success a moment later; nothing is shown beyond a log line.
class ReviewFlow {
  public:
    struct Info {
        int id = 0;
    };
    // `done` gets an error code (0: none) and, on success, the info to launch with.
    void RequestReviewFlow(std::function<void(int error, Info info)> done);
    void LaunchReviewFlow(const Info& info, std::function<void(int error)> done);
    int launches() const { return launches_; }
    void Advance(double realDt);

  private:
    struct Waiting {
        double left;
        std::function<void()> run;
    };
    std::vector<Waiting> waiting_;
    int next_ = 1, launches_ = 0;
};

}  // namespace eng::sdk
