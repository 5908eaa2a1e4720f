// Feeds arbitrary bytes to the scenario parser: it must return a script or a
// located error, and never crash or hang.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/scenario/parser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    auto script = eng::scenario::Parse(text, "fuzz.scn", error);
    if (!script && error.rfind("fuzz.scn:", 0) != 0) __builtin_trap();  // every error names its line
    return 0;
}
