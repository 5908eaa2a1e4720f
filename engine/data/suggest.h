#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace eng {

// The name of `names` closest to `name` (edit distance, ignoring case), or ""
// when none is close enough to be the one meant. Every "did you mean" in the
// engine comes from here, so they all judge closeness alike.
std::string Closest(std::string_view name, const std::vector<std::string>& names);

// " (did you mean 'x'?)" for the closest of `names`, or "".
std::string DidYouMean(std::string_view name, const std::vector<std::string>& names);

}  // namespace eng
