#pragma once

#include "engine/core/component.h"

namespace eng {

// A frame-rate read-out in the top-left corner, drawn with the overlay:
// "16.7 ms (60 fps)", smoothed over the last frames.
class FpsOverlay : public Component {
  public:
    int fontSize = 0;  // screen pixels; 0: a 25th of the screen height

    void Update() override;
    void OnOverlay() override;

    float smoothedFrameTime() const { return smoothed_; }

  private:
    float smoothed_ = 0.0f;
};

}  // namespace eng
