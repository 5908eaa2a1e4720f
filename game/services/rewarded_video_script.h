#pragma once

#include <string>

#include "engine/core/component.h"

namespace eng {
class Registry;
}

// The rewarded-video layer's shared state, beside the ad manager. A screen
// stores the reward type here before asking for a video; the open scene's
// handler reads it back when the video has been watched to the end.
class RewardedVideoScript : public eng::Component {
  public:
    static inline std::string fromvideo;  // the pending reward type ("coins", "CarReset", ...); never cleared

    // Written by screens that offer videos; nothing reads them back.
    bool videoenable = false, oncefromtuning = false, CoinsEnabled = false, appopencalled = false;

    // A rewarded video paying out `fromvideo` when an ad manager runs; without
    // one (a scene opened on its own) nothing happens and no reward comes.
    static void ShowRewardBasedVideo();
    // An interstitial now, or as soon as one is ready, when an ad manager runs.
    static void ShowInterstitial();

    static void Register(eng::Registry& registry);
};
