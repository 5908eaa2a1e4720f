#pragma once

#include <string>

#include "engine/core/component.h"

namespace eng {
class Registry;
}

// Switches the game-analytics SDK on at start; the game sends no events of
// its own. On Apple devices it would wait for the tracking answer, and every
// answer switches it on; no such device runs this build.
class AnalyticsSetup : public eng::Component {
  public:
    void Start() override;
    void OnTrackingAnswer();  // not determined, restricted, denied or authorised alike
    static void Register(eng::Registry& registry);
};

// Checks the app backend's dependencies, switches its analytics on and
// listens to push messages.
class BackendStartup : public eng::Component {
  public:
    void Start() override;
    void OnTokenReceived(const std::string& token);
    void OnMessageReceived();
    static void Register(eng::Registry& registry);
};
