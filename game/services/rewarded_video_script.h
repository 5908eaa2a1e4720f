#pragma once

#include <string>

// The rewarded-video layer's shared state. A screen stores the reward type
// here before asking for a video; whoever handles the payout reads it back.
class RewardedVideoScript {
  public:
    static inline std::string fromvideo;  // the pending reward type ("coins", "CarReset", ...)
};
