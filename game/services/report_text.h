#pragma once

#include <string>
#include <string_view>
#include <vector>

// The geolocation reply's lines: split at every CR and LF, empty pieces
// dropped. Piece 1 is the country, piece 2 its code.
std::vector<std::string> SplitReplyLines(std::string_view text);
// A country name or code as a person would write it: valid UTF-8 without
// control characters. A reply with anything else is no location.
bool IsPlainText(const std::string& s);
// The install report's form body, fields in order.
std::string InstallReportBody(const std::string& country, const std::string& code);
