#pragma once

#include <string>
#include <string_view>
#include <vector>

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

// The geolocation reply's lines: split at every CR and LF, empty pieces
// dropped. Piece 1 is the country, piece 2 its code.
std::vector<std::string> SplitReplyLines(std::string_view text);
// The install report's form body, fields in order.
std::string InstallReportBody(const std::string& country, const std::string& code);
