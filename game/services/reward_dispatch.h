#pragma once

namespace eng {
class World;
}

// Hands a watched video's reward to the handler of the open scene: the
// menu's car selection in "Main", the level HUD in "Game". The handlers live
// in folders above this one, so they are reached by type and operation name
// through the registry. In any other scene the reward is dropped.
void DispatchWatchedRewardedVideo(eng::World& world);
