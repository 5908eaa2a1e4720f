#include "game/services/rewarded_video_script.h"

// No ad manager is built yet: both requests find none and do nothing.
void RewardedVideoScript::ShowRewardBasedVideo() {}

void RewardedVideoScript::ShowInterstitial() {}
