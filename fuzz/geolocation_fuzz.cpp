// The geolocation reply: the split never yields an empty piece or one with a
// line break, loses no other byte, and the plain-text test never reads past
// a piece.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "game/services/report_text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    size_t kept = 0;
    for (const std::string& piece : SplitReplyLines(text)) {
        if (piece.empty() || piece.find_first_of("\r\n") != std::string::npos) __builtin_trap();
        kept += piece.size();
        (void)IsPlainText(piece);
    }
    size_t breaks = 0;
    for (char c : text)
        breaks += c == '\r' || c == '\n';
    if (kept + breaks != size) __builtin_trap();
    return 0;
}
