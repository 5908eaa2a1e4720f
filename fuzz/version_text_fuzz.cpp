// The update server's version text: any bytes parse to a number that prints
// back to an equivalent text, or to nothing, never past the int range.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "game/services/version_text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto value = ParseWholeNumber(text);
    if (!value) return 0;
    // A parsed number reads the same once written out plainly.
    const auto again = ParseWholeNumber(std::to_string(*value));
    if (!again || *again != *value) __builtin_trap();
    // Only signs, digits and white space can make a version.
    for (char c : text)
        if (!(c == '+' || c == '-' || (c >= '0' && c <= '9') || c == ' ' || (c >= '\t' && c <= '\r')))
            __builtin_trap();
    return 0;
}
