// Safe-area insets: what a cut-out or a rounded corner hides stays clear of
// anything pinned to a corner or an edge, while backgrounds still fill the
// screen, and insets gone wrong cannot push the interface off it.

#include "tests/ui/ui_fixture.h"

namespace eng::test {
namespace {

bool Near(const Rect2D& r, float x, float y, float w, float h) {
    constexpr float e = 1e-2f;
    return std::fabs(r.x - x) < e && std::fabs(r.y - y) < e && std::fabs(r.w - w) < e &&
           std::fabs(r.h - h) < e;
}

std::string Show(const std::optional<Rect2D>& r) {
    if (!r) return "not laid out";
    return std::to_string(r->x) + "," + std::to_string(r->y) + " " + std::to_string(r->w) + "x" +
           std::to_string(r->h);
}

// A rectangle stretched over its parent on both axes, `margin` in from its edges.
ObjectRef Stretched(World& world, const std::string& name, GameObject* parent, float margin = 0) {
    ObjectRef o = world.CreateObject(name, parent);
    auto r = o->AddComponent<UIRect>();
    r->anchorMin = {0, 0};
    r->anchorMax = {1, 1};
    r->size = {-2 * margin, -2 * margin};
    return o;
}

TEST(SafeInsets, AreKeptSaneForTheScreen) {
    struct Case {
        const char* name;
        SafeInsets in, expected;
    };
    const Case cases[] = {
        {"Untouched", {90, 90, 60, 0}, {90, 90, 60, 0}},
        {"NegativeIsNone", {-20, 30, -1, 5}, {0, 30, 0, 5}},
        {"NotANumberIsNone", {std::nanf(""), 10, INFINITY, 0}, {0, 10, 0, 0}},
        // More than half the screen hidden is a mistake: the pair shrinks in proportion.
        {"TooWideShrinks", {900, 300, 0, 0}, {750, 250, 0, 0}},
        {"TooTallShrinks", {0, 0, 1000, 1000}, {0, 0, 270, 270}},
    };
    for (const Case& c : cases) {
        const SafeInsets got = ClampInsets(c.in, {2000, 1080});
        EXPECT_FLOAT_EQ(got.left, c.expected.left) << c.name;
        EXPECT_FLOAT_EQ(got.right, c.expected.right) << c.name;
        EXPECT_FLOAT_EQ(got.top, c.expected.top) << c.name;
        EXPECT_FLOAT_EQ(got.bottom, c.expected.bottom) << c.name;
    }
    Screen screen;
    screen.width = 2400;
    screen.height = 1080;
    screen.platformInsets = {80, 0, 0, 0};
    screen.configuredInsets = {10, 90, 0, 0};
    EXPECT_FLOAT_EQ(screen.insets().left, 90.0f);  // the setting adds to what the platform says
    EXPECT_EQ(screen.safeSize(), glm::vec2(2220, 1080));
}

TEST_F(UiTest, CornerWidgetsKeepToTheSafeAreaAndBackgroundsFillTheScreen) {
    screen = {2400, 1080};
    ui.SetSafeInsets({90, 90, 0, 0});
    ObjectRef corner = Rect("Settings", {0, 1}, {0, 1}, {20, -20}, {100, 100});
    ObjectRef right = Rect("Coins", {1, 1}, {1, 1}, {-20, -20}, {300, 80});
    ObjectRef middle = Rect("Select", {0.5f, 0}, {0.5f, 0}, {0, 40}, {400, 120});
    ObjectRef backdrop = Stretched(world, "Pause", root.get());
    ObjectRef card = Stretched(world, "Card", backdrop.get(), 40);  // a margin counts from the safe edge
    ObjectRef home = Rect("Home", {0, 0}, {0, 0}, {0, 0}, {200, 100}, backdrop.get());
    ObjectRef bar = world.CreateObject("TopBar", root.get());
    auto br = bar->AddComponent<UIRect>();
    br->anchorMin = {0, 1};
    br->anchorMax = {1, 1};
    br->pivot = {0.5f, 1};
    br->size = {0, 120};  // the full width, under the cut-outs
    ObjectRef back = Rect("Back", {0, 0.5f}, {0, 0.5f}, {0, 0}, {100, 100}, bar.get());
    ui.Layout(world, screen);

    EXPECT_FLOAT_EQ(canvas->scale(), 1.0f);
    EXPECT_TRUE(Near(*ui.ScreenRect(*corner), 110, 20, 100, 100)) << Show(ui.ScreenRect(*corner));
    EXPECT_TRUE(Near(*ui.ScreenRect(*right), 2400 - 110 - 300, 20, 300, 80)) << Show(ui.ScreenRect(*right));
    EXPECT_TRUE(Near(*ui.ScreenRect(*middle), 1000, 920, 400, 120)) << Show(ui.ScreenRect(*middle));
    EXPECT_TRUE(Near(*ui.ScreenRect(*backdrop), 0, 0, 2400, 1080)) << Show(ui.ScreenRect(*backdrop));
    EXPECT_TRUE(Near(*ui.ScreenRect(*card), 130, 40, 2140, 1000)) << Show(ui.ScreenRect(*card));
    EXPECT_TRUE(Near(*ui.ScreenRect(*home), 90, 980, 200, 100)) << Show(ui.ScreenRect(*home));
    EXPECT_TRUE(Near(*ui.ScreenRect(*bar), 0, 0, 2400, 120)) << Show(ui.ScreenRect(*bar));
    EXPECT_TRUE(Near(*ui.ScreenRect(*back), 90, 10, 100, 100)) << Show(ui.ScreenRect(*back));

    // A cover that slides in takes its children along; the insets do not pin them.
    backdrop->transform().localPosition.x = -500;
    ui.Layout(world, screen);
    EXPECT_TRUE(Near(*ui.ScreenRect(*home), 90 - 500, 980, 200, 100)) << Show(ui.ScreenRect(*home));

    // Without insets everything is where it always was.
    backdrop->transform().localPosition.x = 0;
    ui.SetSafeInsets({});
    ui.Layout(world, screen);
    EXPECT_TRUE(Near(*ui.ScreenRect(*corner), 20, 20, 100, 100)) << Show(ui.ScreenRect(*corner));
    EXPECT_TRUE(Near(*ui.ScreenRect(*home), 0, 980, 200, 100)) << Show(ui.ScreenRect(*home));
}

// Taps go where the button is drawn: to its place inside the safe area, not
// where it would sit without the insets.
TEST_F(UiTest, AFingerFindsTheButtonWhereTheInsetPutIt) {
    screen = {2400, 1080};
    ui.SetSafeInsets({90, 90, 0, 0});
    ObjectRef settings = Rect("Settings", {0, 1}, {0, 1}, {20, -20}, {100, 100});
    MakeButton(settings);
    auto tap = [&](glm::vec2 at) {  // pixels, y up
        touches.Down(1, at);
        Frame();
        touches.Up(1, at);
        Frame();
        return settings->GetComponent<Counter>()->clicks;
    };
    EXPECT_EQ(tap({40, 1010}), 0);   // where it sits with no insets: under the cut-out now
    EXPECT_EQ(tap({160, 1010}), 1);  // where it is drawn
}

// The reference rectangle must fit what is left, or a screen laid out for
// 16:9 would run into the cut-outs of a 16:9 phone.
TEST_F(UiTest, TheCanvasScalesToFitTheSafeArea) {
    ui.SetSafeInsets({90, 90, 0, 0});
    ObjectRef left = Rect("Left", {0, 0.5f}, {0, 0.5f}, {0, 0}, {960, 100});
    ObjectRef right = Rect("Right", {1, 0.5f}, {1, 0.5f}, {0, 0}, {960, 100});
    ui.Layout(world, {1920, 1080});
    EXPECT_FLOAT_EQ(canvas->scale(), 1740.0f / 1920.0f);
    const Rect2D l = *ui.ScreenRect(*left), r = *ui.ScreenRect(*right);
    EXPECT_NEAR(l.x, 90.0f, 1e-3);
    EXPECT_NEAR(r.x + r.w, 1920.0f - 90.0f, 1e-3);
    EXPECT_NEAR(l.x + l.w, r.x, 1e-3);  // side by side, not over one another
}

}  // namespace
}  // namespace eng::test
