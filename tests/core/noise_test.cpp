// Value noise: within 0..1, on its lattice at whole points, smooth between
// them, and tiling when it is given a period.

#include "engine/core/noise.h"

#include <gtest/gtest.h>

#include <cmath>

namespace eng::test {
namespace {

TEST(ValueNoise, StaysInRangeAndMeetsItsLatticeAtWholePoints) {
    float lowest = 1.0f, highest = 0.0f;
    for (int i = -200; i < 200; ++i)
        for (int j = -20; j < 20; ++j) {
            const float x = static_cast<float>(i) * 0.37f, y = static_cast<float>(j) * 1.13f;
            const float n = ValueNoise(3u, x, y);
            ASSERT_GE(n, 0.0f);
            ASSERT_LE(n, 1.0f);
            lowest = std::min(lowest, n);
            highest = std::max(highest, n);
        }
    EXPECT_LT(lowest, 0.1f);
    EXPECT_GT(highest, 0.9f);
    for (int i = -5; i <= 5; ++i)
        EXPECT_EQ(ValueNoise(3u, static_cast<float>(i), 2.0f), LatticeValue(3u, i, 2)) << i;
}

TEST(ValueNoise, IsSmoothAcrossCellEdges) {
    // A smoothstep blend has no slope at the lattice, so a step across an
    // edge moves the value no more than a step inside a cell does.
    constexpr float kStep = 1e-3f;
    for (int cell = -10; cell < 10; ++cell) {
        const float edge = static_cast<float>(cell);
        const float across =
            std::fabs(ValueNoise(9u, edge + kStep, 0.5f) - ValueNoise(9u, edge - kStep, 0.5f));
        EXPECT_LT(across, 4.0f * kStep) << "a crease at x = " << edge;
    }
}

TEST(ValueNoise, DependsOnItsSeed) {
    int same = 0;
    for (int i = 0; i < 100; ++i)
        same += LatticeValue(1u, i, 0) == LatticeValue(2u, i, 0);
    EXPECT_LT(same, 3);
}

TEST(ValueNoise, TilesEveryPeriod) {
    constexpr int kPeriod = 8;
    for (float x : {-7.3f, -0.5f, 0.0f, 2.25f, 7.9f})
        for (float y : {-3.1f, 0.0f, 5.5f}) {
            const float n = ValueNoise(5u, x, y, kPeriod);
            // Near, not equal: x + 8 keeps fewer bits of x's fraction.
            EXPECT_NEAR(ValueNoise(5u, x + kPeriod, y, kPeriod), n, 1e-5f) << x << ", " << y;
            EXPECT_NEAR(ValueNoise(5u, x, y - 2 * kPeriod, kPeriod), n, 1e-5f) << x << ", " << y;
        }
    // Without a period the lattice goes on: the same places differ.
    EXPECT_NE(ValueNoise(5u, 2.25f + kPeriod, 0.5f), ValueNoise(5u, 2.25f, 0.5f));
}

}  // namespace
}  // namespace eng::test
