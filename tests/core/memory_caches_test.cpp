// The low-memory list: a cache is dropped while its registration lives, in
// the order caches registered, and one line says what came back.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>

#include "engine/core/memory_caches.h"

namespace eng {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

std::vector<std::string> Names(const std::vector<DroppedCache>& dropped) {
    std::vector<std::string> out;
    for (const auto& d : dropped)
        out.push_back(d.name);
    return out;
}

TEST(MemoryCaches, DroppedWhileRegisteredInRegistrationOrder) {
    int pages = 2;
    std::vector<int> parsed{1, 2, 3};
    std::optional<CacheRegistration> glyphs = RegisterCache("glyph pages", [&] {
        const CacheFreed freed{static_cast<size_t>(pages), static_cast<size_t>(pages) * 4 * 1024 * 1024};
        pages = 0;
        return freed;
    });
    CacheRegistration prefabs = RegisterCache("prefabs", [&] {
        const CacheFreed freed{parsed.size(), 0};
        parsed.clear();
        return freed;
    });

    const auto first = DropCaches();
    EXPECT_THAT(Names(first), ElementsAre("glyph pages", "prefabs"));
    EXPECT_EQ(pages, 0);
    EXPECT_THAT(parsed, IsEmpty());
    EXPECT_EQ(DescribeDropped(first), "freed 8.0 MB: glyph pages 2 (8.0 MB), prefabs 3");
    EXPECT_EQ(DescribeDropped(DropCaches()), "freed 0.0 MB: nothing was cached");

    // A cache that is gone is never called again; a moved registration stays.
    glyphs.reset();
    CacheRegistration moved = std::move(prefabs);
    EXPECT_THAT(Names(DropCaches()), ElementsAre("prefabs"));
    moved = CacheRegistration();
    EXPECT_THAT(DropCaches(), IsEmpty());
}

}  // namespace
}  // namespace eng
