// The canvas scaled to phone and tablet screens: a corner-anchored button
// stays on screen, keeps its shape and its margin to the corner.

#include <cmath>

#include "tests/ui/ui_fixture.h"

namespace eng::test {
namespace {

struct ScreenCase {
    const char* name;
    glm::vec2 size;
};

class UiScaling : public UiTest, public ::testing::WithParamInterface<ScreenCase> {};

TEST_P(UiScaling, CornerButtonsStayInsideAndKeepTheirAspect) {
    screen = GetParam().size;
    // 240 × 160 reference pixels, 40 in from each corner.
    struct Corner {
        glm::vec2 anchor, offset;
    };
    const Corner corners[] = {
        {{0, 0}, {40, 40}}, {{1, 0}, {-40, 40}}, {{0, 1}, {40, -40}}, {{1, 1}, {-40, -40}}};
    std::vector<ObjectRef> buttons;
    for (const Corner& c : corners)
        buttons.push_back(Rect("B", c.anchor, c.anchor, c.offset, {240, 160}));
    ui.Layout(world, screen);

    const float scale = canvas->scale();
    EXPECT_LE(1920 * scale, screen.x + 0.5f);  // the reference rectangle fits whole
    EXPECT_LE(1080 * scale, screen.y + 0.5f);
    for (size_t i = 0; i < buttons.size(); ++i) {
        const auto r = ui.ScreenRect(*buttons[i]);
        ASSERT_TRUE(r);
        EXPECT_GE(r->x, 0.0f) << i;
        EXPECT_GE(r->y, 0.0f) << i;
        EXPECT_LE(r->x + r->w, screen.x + 1e-3f) << i;
        EXPECT_LE(r->y + r->h, screen.y + 1e-3f) << i;
        EXPECT_NEAR(r->w / r->h, 1.5f, 1e-4) << i;
        EXPECT_NEAR(r->w, 240 * scale, 1e-3) << i;
        // The margin to its own corner scales with everything else.
        const float mx = corners[i].anchor.x > 0 ? screen.x - (r->x + r->w) : r->x;
        const float my = corners[i].anchor.y > 0 ? r->y : screen.y - (r->y + r->h);
        EXPECT_NEAR(mx, 40 * scale, 1e-2) << i;
        EXPECT_NEAR(my, 40 * scale, 1e-2) << i;
    }
    // Buttons on opposite sides never overlap, however narrow the screen.
    EXPECT_LT(ui.ScreenRect(*buttons[0])->x + ui.ScreenRect(*buttons[0])->w, ui.ScreenRect(*buttons[1])->x);
}

INSTANTIATE_TEST_SUITE_P(Screens, UiScaling,
                         ::testing::Values(ScreenCase{"Hd16x9", {1920, 1080}},
                                           ScreenCase{"Small16x9", {1280, 720}},
                                           ScreenCase{"Phone19_5x9", {2340, 1080}},
                                           ScreenCase{"Tablet4x3", {1024, 768}},
                                           ScreenCase{"Portrait", {1080, 1920}}),
                         [](const auto& c) { return std::string(c.param.name); });

TEST_F(UiTest, StretchedAnchorsFollowTheScreenAndChildrenNestInTheirParent) {
    screen = {2340, 1080};
    ObjectRef bar = world.CreateObject("TopBar", root.get());
    auto r = bar->AddComponent<UIRect>();
    r->anchorMin = {0, 1};
    r->anchorMax = {1, 1};
    r->pivot = {0.5f, 1};
    r->size = {-80, 120};  // 40 in from both sides, 120 tall
    ObjectRef coin = Rect("Coin", {1, 0.5f}, {1, 0.5f}, {-20, 0}, {100, 100}, bar.get());
    ui.Layout(world, screen);
    const auto br = *ui.ScreenRect(*bar);
    EXPECT_NEAR(br.x, 40.0f, 1e-3);
    EXPECT_NEAR(br.w, 2340.0f - 80.0f, 1e-3);
    EXPECT_NEAR(br.y, 0.0f, 1e-3);
    const auto cr = *ui.ScreenRect(*coin);
    EXPECT_NEAR(cr.x + cr.w, br.x + br.w - 20.0f, 1e-3);
    EXPECT_NEAR(cr.y + cr.h * 0.5f, br.y + br.h * 0.5f, 1e-3);

    // Moving the strip's transform is how pages scroll.
    coin->transform().localPosition.x -= 850;
    ui.Layout(world, screen);
    EXPECT_NEAR(ui.ScreenRect(*coin)->x, cr.x - 850.0f, 1e-3);

    // "height" matching scales by the height alone.
    canvas->match = "height";
    ui.Layout(world, {1024, 768});
    EXPECT_FLOAT_EQ(canvas->scale(), 768.0f / 1080.0f);
}

}  // namespace
}  // namespace eng::test
