#include <gtest/gtest.h>

#include <vector>

#include "engine/render/mipmaps.h"

namespace eng {
namespace {

Image Grey(int width, int height, std::vector<uint8_t> values) {
    Image img{width, height, {}};
    for (uint8_t v : values)
        img.rgba.insert(img.rgba.end(), {v, v, v, v});
    return img;
}

// Each level is the rounded mean of the 2x2 under it; an odd edge repeats,
// and the chain ends at 1x1 whatever the shape.
TEST(HalveImage, AveragesTwoByTwoAndClampsOddEdges) {
    struct Case {
        const char* name;
        Image in;
        int width, height;
        std::vector<uint8_t> expected;
    } cases[] = {
        {"4x2", Grey(4, 2, {0, 4, 10, 20, 1, 3, 30, 41}), 2, 1, {2, 25}},  // 25.25 and 2: rounded
        {"rounds half up", Grey(2, 2, {0, 0, 1, 1}), 1, 1, {1}},
        {"3x1 repeats the last column", Grey(3, 1, {10, 20, 90}), 1, 1, {15}},
        {"1x3 keeps a width of one", Grey(1, 3, {8, 16, 100}), 1, 1, {12}},
        {"1x1 stays", Grey(1, 1, {200}), 1, 1, {200}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Image out = HalveImage(c.in);
        EXPECT_EQ(out.width, c.width);
        EXPECT_EQ(out.height, c.height);
        EXPECT_EQ(out.rgba, Grey(c.width, c.height, c.expected).rgba);
    }
    // Channels are filtered apart: alpha is not mixed into colour.
    Image rgba{2, 1, {255, 0, 0, 0, 0, 0, 255, 255}};
    EXPECT_EQ(HalveImage(rgba).rgba, (std::vector<uint8_t>{128, 0, 128, 128}));
}

}  // namespace
}  // namespace eng
