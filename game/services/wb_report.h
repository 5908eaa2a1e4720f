#pragma once

#include "engine/core/component.h"

namespace eng {
class Registry;
}

// Looks the device's country up once, by IP, and keeps it in the store.
class WbReadLocation : public eng::Component {
  public:
    void Start() override;
    void GetLOC();
    static void Register(eng::Registry& registry);
};

// Sends one install report per installation: country, code and platform.
// Tried again on later starts until one has gone through.
class WbReport : public eng::Component {
  public:
    void Start() override;
    void InstallReport();
    static void Register(eng::Registry& registry);
};
