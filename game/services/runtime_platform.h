#pragma once

#include <string>

// The platform this build runs on, in the engine's runtime-platform names.
std::string RuntimePlatformName();
