#include "game/services/runtime_platform.h"

std::string RuntimePlatformName() {
#if defined(__ANDROID__)
    return "Android";
#elif defined(__linux__)
    return "LinuxPlayer";
#else
    return "Unknown";
#endif
}
