#pragma once

#include <string>

namespace eng::sdk {

// Opens a store or web page through the system's URL handler (never a
// shell). Only https and market links are opened; anything else is refused
// with a log line. Headless runs only log. The last link asked for is kept
// for tests.
bool OpenURL(const std::string& url);
bool UrlOpenable(const std::string& url);
const std::string& LastOpenedURL();
void SetUrlOpening(bool reallyOpen);

}  // namespace eng::sdk
