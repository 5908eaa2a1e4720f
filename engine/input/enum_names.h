#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace eng {

// Input enums are written by name in scene files and scripts: each keeps a
// table of names in enum order, and this looks one up.
template <class E, size_t N>
std::optional<E> EnumFromName(const char* const (&names)[N], std::string_view name) {
    for (size_t i = 0; i < N; ++i)
        if (name == names[i]) return static_cast<E>(i);
    return std::nullopt;
}

}  // namespace eng
