#include <gtest/gtest.h>

#include <atomic>
#include <vector>

#include "engine/core/parallel.h"

namespace eng {
namespace {

TEST(ParallelFor, RunsEveryIndexExactlyOnceBeforeReturning) {
    for (size_t count : {0u, 1u, 3u, 1000u}) {
        SCOPED_TRACE(count);
        std::vector<std::atomic<int>> runs(count);
        ParallelFor(count, [&](size_t i) { runs[i].fetch_add(1); });
        for (size_t i = 0; i < count; ++i)
            EXPECT_EQ(runs[i].load(), 1) << i;
    }
}

}  // namespace
}  // namespace eng
