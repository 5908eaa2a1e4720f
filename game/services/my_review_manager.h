#pragma once

#include "engine/core/component.h"

namespace eng {
class Registry;
}

// The store's review prompt on the 2nd, 4th and 8th start, and on demand.
class MyReviewManager : public eng::Component {
  public:
    void Start() override;
    void CountLaunch();
    void ShowTheReview();
    static void Register(eng::Registry& registry);
};
