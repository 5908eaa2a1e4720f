#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace eng::web {

// application/x-www-form-urlencoded: unreserved characters as they are,
// space as '+', every other byte as %XX ("Trinidad & Tobago" gives
// "Trinidad+%26+Tobago"). Fields in the order given.
std::string FormEncodeValue(std::string_view value);
std::string FormEncode(const std::vector<std::pair<std::string, std::string>>& fields);

}  // namespace eng::web
