#pragma once

#include <string>

// The rewarded-video layer's shared state. A screen stores the reward type
// here before asking for a video; whoever handles the payout reads it back.
class RewardedVideoScript {
  public:
    static inline std::string fromvideo;  // the pending reward type ("coins", "CarReset", ...)

    // A rewarded video paying out `fromvideo` when an ad manager runs; without
    // one (a scene opened on its own) nothing happens and no reward comes.
    static void ShowRewardBasedVideo();
    // An interstitial now, or as soon as one is ready, when an ad manager runs.
    static void ShowInterstitial();
};
