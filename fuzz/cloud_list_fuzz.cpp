// The cloud record's list encoding: decoding any text gives colon-free,
// non-empty items, and encoding them decodes to the same list.

#include <cstddef>
#include <cstdint>
#include <string>

#include "game/services/cloud_api.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const auto items = CloudAPI::_ConvertList(text);
    for (const std::string& item : items)
        if (item.empty() || item.find(':') != std::string::npos) __builtin_trap();
    if (CloudAPI::_ConvertList(CloudAPI::_ConvertSplitString(items)) != items) __builtin_trap();
    return 0;
}
