#pragma once

#include "engine/core/component.h"

// The mission number a trailer, its cargo and its drop-off share.
class MissionKit : public eng::Component {
  public:
    int missionID = 0;    // matched by equal numbers
    int successCoin = 0;  // shown for a delivery; read from the trailer's own kit
};
