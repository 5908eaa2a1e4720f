// Pairs of screenshots of one scene, drawn through a GL 3.3 core context and
// through an OpenGL ES 3.0 one (see gles_compare.cmake, which sets
// OFFROAD_SCREENSHOT_PAIRS to "core.png=es.png;..."). A phone draws through
// the second: the two must show the same picture, give or take rounding.

#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>

namespace {

struct Picture {
    int w = 0, h = 0;
    std::unique_ptr<unsigned char, void (*)(void*)> px{nullptr, stbi_image_free};
};

bool Load(const std::string& path, Picture& pic) {
    int channels = 0;
    pic.px.reset(stbi_load(path.c_str(), &pic.w, &pic.h, &channels, 3));
    return pic.px != nullptr;
}

TEST(ScreenshotPair, GlesDrawsWhatDesktopGlDraws) {
    const char* pairs = std::getenv("OFFROAD_SCREENSHOT_PAIRS");
    if (!pairs) GTEST_SKIP() << "run by gles_compare.cmake";
    std::stringstream list(pairs);
    std::string pair;
    int compared = 0;
    while (std::getline(list, pair, ';')) {
        const size_t eq = pair.find('=');
        ASSERT_NE(eq, std::string::npos) << pair;
        const std::string corePath = pair.substr(0, eq), esPath = pair.substr(eq + 1);
        Picture core, es;
        ASSERT_TRUE(Load(corePath, core)) << "cannot read " << corePath;
        ASSERT_TRUE(Load(esPath, es)) << "cannot read " << esPath;
        ASSERT_EQ(core.w, es.w);
        ASSERT_EQ(core.h, es.h);
        const size_t pixels = static_cast<size_t>(core.w) * core.h;
        double sum = 0.0;
        size_t differing = 0;
        for (size_t i = 0; i < pixels; ++i) {
            int worst = 0;
            for (int c = 0; c < 3; ++c) {
                const int d = std::abs(core.px.get()[i * 3 + c] - es.px.get()[i * 3 + c]);
                sum += d;
                worst = std::max(worst, d);
            }
            if (worst > 24) ++differing;
        }
        const double mean = sum / (3.0 * static_cast<double>(pixels));
        const double share = static_cast<double>(differing) / static_cast<double>(pixels);
        // The figures go into the log: they are what the phone build is judged by.
        std::printf("%s: mean difference %.3f of 255, %.3f%% of pixels off by more than 24\n", esPath.c_str(),
                    mean, share * 100.0);
        EXPECT_LT(mean, 1.0) << esPath;
        EXPECT_LT(share, 0.01) << esPath;
        ++compared;
    }
    EXPECT_GT(compared, 0);
}

}  // namespace
