// The seeded generator: every stepping repeats from its seed, keeps to its
// ranges and spreads its draws evenly; the steppings never change, since
// levels, scenery and sounds were made with them.

#include "engine/core/random.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

namespace eng::test {
namespace {

using Stepping = Random::Stepping;

struct SteppingCase {
    const char* name;
    Stepping stepping;
    std::array<uint32_t, 3> firstBitsOf42;  // what content made from seed 42 was built on
};

const SteppingCase kSteppings[] = {
    {"Mix", Stepping::Mix, {0x71e3dc23u, 0xf226de79u, 0x96f4e43au}},
    {"Lcg", Stepping::Lcg, {0xca2ffcaau, 0x4c248401u, 0x8afb0d6cu}},
    {"XorShift", Stepping::XorShift, {0x00ad4528u, 0xa90a34acu, 0x1c67af03u}},
};

class RandomStepping : public ::testing::TestWithParam<SteppingCase> {};

TEST_P(RandomStepping, IsFrozenAndRepeatsFromItsSeed) {
    const SteppingCase& c = GetParam();
    Random r(42, c.stepping);
    for (uint32_t expected : c.firstBitsOf42)
        EXPECT_EQ(r.Bits(), expected);

    Random a(7, c.stepping), b(7, c.stepping), other(8, c.stepping);
    int same = 0;
    for (int i = 0; i < 1000; ++i) {
        const float x = a.Unit();
        EXPECT_EQ(x, b.Unit()) << "draw " << i;
        same += x == other.Unit();
    }
    EXPECT_LT(same, 5) << "neighbouring seeds run in step";
}

TEST_P(RandomStepping, FromStateGoesOnWhereASequenceStands) {
    const Stepping s = GetParam().stepping;
    Random r(99, s);
    for (int i = 0; i < 10; ++i)
        r.Bits();
    Random resumed = Random::FromState(r.state(), s);
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(resumed.Bits(), r.Bits()) << "draw " << i;
}

TEST_P(RandomStepping, KeepsToItsRangesAndSpreadsEvenly) {
    Random r(12345, GetParam().stepping);
    constexpr int kDraws = 200000, kBins = 20;
    std::array<int, kBins> bins{};
    double sum = 0.0, signedSum = 0.0;
    float lowest = 1.0f, highest = 0.0f;
    for (int i = 0; i < kDraws; ++i) {
        const float u = r.Unit();
        ASSERT_GE(u, 0.0f);
        ASSERT_LT(u, 1.0f);
        lowest = std::min(lowest, u);
        highest = std::max(highest, u);
        sum += u;
        ++bins[static_cast<size_t>(u * kBins)];
        const float v = r.Range(-3.0f, 5.0f);
        ASSERT_GE(v, -3.0f);
        ASSERT_LT(v, 5.0f);
        const float n = r.Signed();
        ASSERT_GE(n, -1.0f);
        ASSERT_LE(n, 1.0f);
        signedSum += n;
    }
    EXPECT_NEAR(sum / kDraws, 0.5, 0.01);
    EXPECT_NEAR(signedSum / kDraws, 0.0, 0.02);
    EXPECT_LT(lowest, 0.001f);
    EXPECT_GT(highest, 0.999f);
    // Each bin expects 10000; five standard deviations is about 500.
    for (int b = 0; b < kBins; ++b)
        EXPECT_NEAR(bins[static_cast<size_t>(b)], kDraws / kBins, 500) << "bin " << b;
}

INSTANTIATE_TEST_SUITE_P(Steppings, RandomStepping, ::testing::ValuesIn(kSteppings),
                         [](const auto& c) { return std::string(c.param.name); });

TEST(Random, XorShiftNeverSticksAtZero) {
    for (Random r : {Random(0, Stepping::XorShift), Random::FromState(0, Stepping::XorShift)}) {
        bool moved = false;
        for (int i = 0; i < 4; ++i)
            moved = moved || r.Bits() != 0u;
        EXPECT_TRUE(moved);
    }
}

}  // namespace
}  // namespace eng::test
