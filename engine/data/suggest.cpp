/*
 * Finds the known name closest to a mistyped one by edit distance, ignoring case, and words it as
 * a hint to append to an error message. When nothing is close enough, the result is empty.
 */
#include "engine/data/suggest.h"

#include <algorithm>
#include <cctype>

namespace eng {
namespace {

size_t EditDistance(std::string_view a, std::string_view b) {
    std::vector<size_t> row(b.size() + 1);
    for (size_t j = 0; j <= b.size(); ++j)
        row[j] = j;
    // One row serves the whole table: prev keeps the diagonal value that row[j] is about to
    // overwrite.
    for (size_t i = 1; i <= a.size(); ++i) {
        size_t prev = row[0];
        row[0] = i;
        for (size_t j = 1; j <= b.size(); ++j) {
            const size_t cur = row[j];
            const bool same = std::tolower(static_cast<unsigned char>(a[i - 1])) ==
                              std::tolower(static_cast<unsigned char>(b[j - 1]));
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, prev + (same ? 0 : 1)});
            prev = cur;
        }
    }
    return row[b.size()];
}

// Names from a hostile file can be long: beyond this nothing is close to a real name anyway.
constexpr size_t kLongestName = 256;

}  // namespace

std::string Closest(std::string_view name, const std::vector<std::string>& names) {
    if (name.size() > kLongestName) return "";
    std::string best;
    // Allows a third of the name's length in edits, but at least 2: for 12 letters the start is 5,
    // so 4 edits still pass. On a tie the earlier name stays.
    size_t bestDist = std::max<size_t>(2, name.size() / 3) + 1;
    for (const auto& n : names) {
        if (n.size() > kLongestName) continue;
        const size_t d = EditDistance(name, n);
        if (d < bestDist) {
            bestDist = d;
            best = n;
        }
    }
    return best;
}

std::string DidYouMean(std::string_view name, const std::vector<std::string>& names) {
    const std::string best = Closest(name, names);
    return best.empty() ? std::string() : " (did you mean '" + best + "'?)";
}

}  // namespace eng
