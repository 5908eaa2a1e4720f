// The form encoder: the output holds only unreserved characters, '+' and
// %XX escapes, and decodes back to the input byte for byte.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/web/form.h"

namespace {
int Hex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view value(reinterpret_cast<const char*>(data), size);
    const std::string encoded = eng::web::FormEncodeValue(value);
    std::string decoded;
    for (size_t i = 0; i < encoded.size(); ++i) {
        const char c = encoded[i];
        if (c == '+') {
            decoded += ' ';
        } else if (c == '%') {
            if (i + 2 >= encoded.size()) __builtin_trap();
            const int hi = Hex(encoded[i + 1]), lo = Hex(encoded[i + 2]);
            if (hi < 0 || lo < 0) __builtin_trap();
            decoded += static_cast<char>(hi * 16 + lo);
            i += 2;
        } else if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                   c == '_' || c == '.' || c == '~') {
            decoded += c;
        } else {
            __builtin_trap();  // '&', '=' and the rest never pass unescaped
        }
    }
    if (decoded != value) __builtin_trap();
    return 0;
}
