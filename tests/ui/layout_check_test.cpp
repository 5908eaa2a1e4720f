// The layout check on small screens built by hand: each case lays out one
// arrangement and names the fault it must report, or none.

#include <functional>

#include "engine/ui/layout_check.h"
#include "tests/ui/ui_fixture.h"

namespace eng::test {
namespace {

class LayoutCheck;

struct CheckCase {
    const char* name;
    std::function<void(LayoutCheck&)> build;
    const char* fault;  // a part of the one fault expected; "" for none
    SafeInsets insets{};
};

class LayoutCheck : public UiTest, public ::testing::WithParamInterface<CheckCase> {
  public:
    using UiTest::MakeButton;
    using UiTest::Rect;
    using UiTest::root;
    using UiTest::world;

    LayoutCheck() {
        fonts = ui.resources().LoadFonts(FindFontFile("DejaVuSans.ttf"), FindFontFile("DejaVuSans-Bold.ttf"));
    }
    // A centred 360 × 110 button drawn with `sprite`, captioned like a panel's.
    ObjectRef PanelButton(const std::string& name, glm::vec2 at, const std::string& sprite,
                          const std::string& caption = "RESTART", GameObject* parent = nullptr) {
        ObjectRef b = Rect(name, {0.5f, 0.5f}, {0.5f, 0.5f}, at, {360, 110}, parent);
        auto s = b->AddComponent<Sprite>();
        s->sprite = sprite;
        s->preserveAspect = true;
        MakeButton(b);
        if (!caption.empty()) {
            ObjectRef c = world.CreateObject("Caption", b.get());
            auto r = c->AddComponent<UIRect>();
            r->anchorMin = {0, 0};
            r->anchorMax = {1, 1};
            r->size = {0, 0};
            auto l = c->AddComponent<Label>();
            l->text = caption;
            l->fontSize = 40;
            l->bold = true;
        }
        return b;
    }
    ObjectRef Text(const std::string& name, glm::vec2 at, const std::string& text,
                   GameObject* parent = nullptr) {
        ObjectRef o = Rect(name, {0.5f, 0.5f}, {0.5f, 0.5f}, at, {600, 60}, parent);
        auto l = o->AddComponent<Label>();
        l->text = text;
        l->fontSize = 44;
        return o;
    }

    bool fonts = false;
};

TEST_P(LayoutCheck, FindsWhatLooksBroken) {
    if (!fonts) GTEST_SKIP() << "DejaVu Sans is not installed";
    screen = {2400, 1080};
    GetParam().build(*this);
    ui.SetSafeInsets(GetParam().insets);
    ui.Layout(world, screen);
    const std::vector<std::string> faults = CheckLayout(ui);
    const std::string expected = GetParam().fault;
    std::string all;
    for (const auto& f : faults)
        all += f + "\n";
    if (expected.empty()) {
        EXPECT_TRUE(faults.empty()) << all;
    } else {
        ASSERT_EQ(faults.size(), 1u) << all;
        EXPECT_NE(faults[0].find(expected), std::string::npos) << all;
    }
}

const CheckCase kCases[] = {
    {"FramedPanelButtons",
     [](LayoutCheck& t) {
         t.PanelButton("Home", {-380, 0}, "button");
         t.PanelButton("Restart", {0, 0}, "button");
         t.PanelButton("Next", {380, 0}, "button");
     },
     ""},
    // A picture that keeps its aspect draws a 110 px square: the caption spills out.
    {"CaptionWiderThanItsPlate",
     [](LayoutCheck& t) {
         t.PanelButton("Restart", {0, 0}, "circle");
     },
     "Canvas/Restart: caption \"RESTART\""},
    {"ButtonPastTheScreensEdge",
     [](LayoutCheck& t) {
         t.PanelButton("Next", {1100, 0}, "button", "");
     },
     "Canvas/Next: reaches past the screen's edge"},
    {"ButtonsOverOneAnother",
     [](LayoutCheck& t) {
         t.PanelButton("Home", {0, 0}, "button", "");
         t.PanelButton("Next", {300, 0}, "button", "");
     },
     "Canvas/Home and Canvas/Next: buttons over one another"},
    // Label rectangles may overlap; only the lines as drawn count.
    {"TextsApartInWideRectangles",
     [](LayoutCheck& t) {
         t.Text("Name", {0, 40}, "Scout");
         t.Text("Price", {0, -20}, "FREE");
     },
     ""},
    {"TextsOverOneAnother",
     [](LayoutCheck& t) {
         t.Text("Price", {0, 0}, "4000 coins");
         t.Text("Welcome", {0, -30}, "Welcome back!");
     },
     "texts over one another"},
    {"TextAcrossAButtonsEdge",
     [](LayoutCheck& t) {
         t.PanelButton("Buy", {0, 0}, "button", "");
         t.Text("Hint", {0, 60}, "Choose your truck");
     },
     "Canvas/Hint \"Choose your truck\" runs over the edge of Canvas/Buy"},
    {"TextLaidWholeOnAButton",
     [](LayoutCheck& t) {
         t.PanelButton("Buy", {0, 0}, "button", "");
         t.Text("Label", {-100, 0}, "BUY");
     },
     ""},
    {"ButtonUnderAPanel",
     [](LayoutCheck& t) {
         t.PanelButton("Next", {0, 0}, "button", "");
         ObjectRef box = t.Rect("Box", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 200});
         box->AddComponent<Panel>();
     },
     "Canvas/Next: a finger cannot reach it"},
    // A full-screen panel puts what lies behind it out of play.
    {"BehindAFullScreenPanel",
     [](LayoutCheck& t) {
         t.PanelButton("Home", {0, 0}, "button", "");
         t.PanelButton("Next", {300, 0}, "button", "");
         ObjectRef pause = t.world.CreateObject("Pause", t.root.get());
         pause->AddComponent<Panel>();
         t.PanelButton("Continue", {0, -200}, "button", "CONTINUE", pause.get());
     },
     ""},
    // A page strip under its view: the page in view is whole, the next one hidden.
    {"PagesUnderAView",
     [](LayoutCheck& t) {
         ObjectRef view = t.Rect("View", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {850, 240});
         view->AddComponent<RectMask>();
         for (float x : {0.0f, 850.0f})
             t.PanelButton("Lev", {x, 0}, "button", "Level 01", view.get());
     },
     ""},
    {"TileCutByItsView",
     [](LayoutCheck& t) {
         ObjectRef view = t.Rect("View", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {850, 240});
         view->AddComponent<RectMask>();
         t.PanelButton("Lev", {400, 0}, "button", "", view.get());
     },
     "Canvas/View/Lev: cut by its view"},
    // A panel drawn after a text over part of it cuts the text; over all of
    // it, it hides it on purpose (a card over the HUD).
    {"TextCutByAPanelOverIt",
     [](LayoutCheck& t) {
         t.Text("Level", {0, 0}, "Level 1");
         ObjectRef bar = t.Rect("CoinBar", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 40}, {320, 90});
         bar->AddComponent<Panel>();
     },
     "Canvas/Level \"Level 1\" is cut by Canvas/CoinBar drawn over it"},
    {"TextHiddenWholeByACard",
     [](LayoutCheck& t) {
         t.Text("Hint", {0, 0}, "Tow");
         ObjectRef card = t.Rect("Card", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 300});
         card->AddComponent<Panel>();
     },
     ""},
    // With 90 px hidden on each side: a button placed from the middle by hand
    // can still land under a cut-out; one pinned to a side cannot.
    {"ButtonInTheInset",
     [](LayoutCheck& t) {
         t.PanelButton("Next", {1000, 0}, "button", "");
     },
     "Canvas/Next: reaches into the safe-area inset",
     {90, 90, 0, 0}},
    {"PinnedButtonAndBackgroundUnderTheInset",
     [](LayoutCheck& t) {
         ObjectRef cover = t.world.CreateObject("Pause", t.root.get());
         cover->AddComponent<Panel>();
         ObjectRef home = t.Rect("Home", {1, 0.5f}, {1, 0.5f}, {0, 0}, {360, 110}, cover.get());
         home->AddComponent<Sprite>()->sprite = "button";
         t.MakeButton(home);
     },
     "",
     {90, 90, 0, 0}},
    {"TextOnABackgroundInTheInset",
     [](LayoutCheck& t) {
         ObjectRef bar = t.world.CreateObject("Banner", t.root.get());
         bar->AddComponent<Panel>();
         auto l = bar->AddComponent<Label>();
         l->text = "Level complete";
         l->fontSize = 44;
         l->align = "left";
     },
     "Canvas/Banner: reaches into the safe-area inset",
     {90, 90, 0, 0}},
};

INSTANTIATE_TEST_SUITE_P(Cases, LayoutCheck, ::testing::ValuesIn(kCases),
                         [](const auto& c) { return std::string(c.param.name); });

}  // namespace
}  // namespace eng::test
