// Measuring and wrapping text with the game's font.

#include <gtest/gtest.h>

#include "engine/ui/font.h"
#include "engine/ui/ui_resources.h"

namespace eng {
namespace {

// Checks text measuring, line layout and UTF-8 decoding. The fixture loads DejaVu Sans afresh
// before each of its tests, and skips the test when the file is missing or fails to load. Expected
// widths come from that same font rather than from fixed pixel counts. The decoding test needs no
// font, so it stands outside the fixture.
class TextLayoutTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const std::string path = FindFontFile("DejaVuSans.ttf");
        if (path.empty() || !font.Load(path)) GTEST_SKIP() << "DejaVu Sans is not installed";
    }
    Font font;
};

TEST_F(TextLayoutTest, WidthIsAdvancesPlusKerningAndScalesWithSize) {
    const float w = MeasureWidth(font, "AV", 32);
    EXPECT_NEAR(w, font.Advance('A', 32) + font.Kerning('A', 'V', 32) + font.Advance('V', 32), 1e-4);
    EXPECT_NEAR(MeasureWidth(font, "Level 07", 64), 2 * MeasureWidth(font, "Level 07", 32), 0.01);
    EXPECT_GT(MeasureWidth(font, "WWW", 32), MeasureWidth(font, "iii", 32));
    EXPECT_EQ(MeasureWidth(font, "", 32), 0.0f);
    EXPECT_GT(font.LineHeight(32), 32.0f);  // ascent, descent and gap
}

TEST_F(TextLayoutTest, LinesBreakAtNewlinesAndWrapAtSpaces) {
    const float twoWords = MeasureWidth(font, "one two", 32);
    // The box is one unit wider than "one two", so "three" has to wrap; the space at the break
    // ends up in neither line.
    const TextLayout wrapped = LayOutText(font, "one two three", 32, twoWords + 1);
    ASSERT_EQ(wrapped.lines.size(), 2u);
    EXPECT_EQ(wrapped.lines[0].text, "one two");
    EXPECT_EQ(wrapped.lines[1].text, "three");
    EXPECT_NEAR(wrapped.height, 2 * font.LineHeight(32), 1e-4);
    EXPECT_LE(wrapped.width, twoWords + 1);

    const TextLayout nl = LayOutText(font, "a\n\nb", 32);
    ASSERT_EQ(nl.lines.size(), 3u);
    EXPECT_EQ(nl.lines[1].text, "");

    // A word wider than the box is broken between letters, never lost.
    const TextLayout longWord = LayOutText(font, "Supercalifragilistic", 32, MeasureWidth(font, "Super", 32));
    ASSERT_GT(longWord.lines.size(), 2u);
    std::string joined;
    for (const auto& l : longWord.lines)
        joined += l.text;
    EXPECT_EQ(joined, "Supercalifragilistic");
}

TEST(Utf8, DecodesAndSurvivesBrokenBytes) {
    const std::string text = "G\xC3\xBC\xE2\x82\xAC\xFF\xC3";  // G ü € then a stray byte and a cut sequence
    std::vector<uint32_t> cps;
    // NextCodepoint moves i itself, so it must advance even on a bad byte or this loop would not
    // end.
    for (size_t i = 0; i < text.size();)
        cps.push_back(NextCodepoint(text, i));
    // C3 BC gives 0xFC and E2 82 AC gives 0x20AC; FF and the final C3 give one 0xFFFD each.
    EXPECT_EQ(cps, (std::vector<uint32_t>{'G', 0xFC, 0x20AC, 0xFFFD, 0xFFFD}));
}

}  // namespace
}  // namespace eng
