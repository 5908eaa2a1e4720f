// Pairs of screenshots of one scene that must show the same picture: drawn
// through a GL 3.3 core context and through an OpenGL ES 3.0 one, give or
// take rounding (gles_compare.cmake sets OFFROAD_SCREENSHOT_PAIRS to
// "core.png=es.png;..."; a phone draws through the second), and drawn with
// the GL context kept and lost (context_loss_compare.cmake).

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

// Compares each "a.png=b.png" pair listed in `variable`; false when the
// variable is not set (the test is then skipped).
bool ComparePairs(const char* variable, double maxMean, double maxShare) {
    const char* pairs = std::getenv(variable);
    if (!pairs) return false;
    std::stringstream list(pairs);
    std::string pair;
    int compared = 0;
    while (std::getline(list, pair, ';')) {
        const size_t eq = pair.find('=');
        EXPECT_NE(eq, std::string::npos) << pair;
        if (eq == std::string::npos) continue;
        const std::string firstPath = pair.substr(0, eq), secondPath = pair.substr(eq + 1);
        Picture first, second;
        EXPECT_TRUE(Load(firstPath, first)) << "cannot read " << firstPath;
        EXPECT_TRUE(Load(secondPath, second)) << "cannot read " << secondPath;
        if (!first.px || !second.px) continue;
        EXPECT_EQ(first.w, second.w);
        EXPECT_EQ(first.h, second.h);
        if (first.w != second.w || first.h != second.h) continue;
        const size_t pixels = static_cast<size_t>(first.w) * first.h;
        double sum = 0.0;
        size_t differing = 0;
        for (size_t i = 0; i < pixels; ++i) {
            int worst = 0;
            for (int c = 0; c < 3; ++c) {
                const int d = std::abs(first.px.get()[i * 3 + c] - second.px.get()[i * 3 + c]);
                sum += d;
                worst = std::max(worst, d);
            }
            if (worst > 24) ++differing;
        }
        const double mean = sum / (3.0 * static_cast<double>(pixels));
        const double share = static_cast<double>(differing) / static_cast<double>(pixels);
        // The figures go into the log: they are what the phone build is judged by.
        std::printf("%s: mean difference %.3f of 255, %.3f%% of pixels off by more than 24\n",
                    secondPath.c_str(), mean, share * 100.0);
        EXPECT_LE(mean, maxMean) << secondPath;
        EXPECT_LE(share, maxShare) << secondPath;
        ++compared;
    }
    EXPECT_GT(compared, 0);
    return true;
}

TEST(ScreenshotPair, GlesDrawsWhatDesktopGlDraws) {
    if (!ComparePairs("OFFROAD_SCREENSHOT_PAIRS", 1.0, 0.01)) GTEST_SKIP() << "run by gles_compare.cmake";
}

// The same moment drawn with the context kept and after it was lost and
// made again (context_loss_compare.cmake): one driver, one API, so nothing
// but a resource the reload got wrong can differ; even a few glyphs or a
// small texture left white would show.
TEST(ScreenshotPair, ContextLossRedrawsTheSameFrame) {
    if (!ComparePairs("OFFROAD_CONTEXT_LOSS_PAIRS", 0.05, 0.0005))
        GTEST_SKIP() << "run by context_loss_compare.cmake";
}

}  // namespace
