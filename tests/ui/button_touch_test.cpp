// Buttons under several fingers: each finger presses the button under it,
// sliding off releases without a click, lifting over it clicks.

#include "tests/ui/ui_fixture.h"

namespace eng::test {
namespace {

class ButtonTouch : public UiTest {
  protected:
    ButtonTouch() {
        // Two pedals side by side at the bottom-right, 300 wide, 400 tall.
        gas = Rect("Gas", {1, 0}, {1, 0}, {-40, 40}, {300, 400});
        brake = Rect("Brake", {1, 0}, {1, 0}, {-400, 40}, {300, 400});
        gasButton = MakeButton(gas);
        brakeButton = MakeButton(brake);
    }
    const Counter& Of(const ObjectRef& o) { return *o->GetComponent<Counter>(); }

    // Screen points (pixels, y up) inside each pedal and outside both.
    const glm::vec2 onGas{1920 - 190, 240}, onBrake{1920 - 550, 240}, nowhere{200, 900};
    ObjectRef gas, brake;
    std::shared_ptr<Button> gasButton, brakeButton;
};

TEST_F(ButtonTouch, TwoFingersPressTwoButtonsAndSlidingOffReleasesOnlyThatOne) {
    touches.Down(1, onGas);
    touches.Down(2, onBrake);
    Frame();
    EXPECT_TRUE(gasButton->pressed);
    EXPECT_TRUE(brakeButton->pressed);
    EXPECT_EQ(Of(gas).presses, 1);
    EXPECT_EQ(Of(brake).presses, 1);

    touches.Move(1, nowhere);  // the gas finger slides off
    Frame();
    EXPECT_FALSE(gasButton->pressed);
    EXPECT_EQ(Of(gas).releases, 1);
    EXPECT_TRUE(brakeButton->pressed);
    EXPECT_EQ(Of(brake).releases, 0);

    touches.Move(1, onGas);  // sliding back on does not press a plain button
    touches.Up(2, onBrake);
    Frame();
    Frame();
    EXPECT_FALSE(gasButton->pressed);
    EXPECT_EQ(Of(gas).presses, 1);
    EXPECT_EQ(Of(brake).releases, 1);
    EXPECT_EQ(Of(brake).clicks, 1);  // lifted where it pressed

    touches.Up(1, onGas);
    Frame();
    Frame();
    EXPECT_EQ(Of(gas).clicks, 0);  // slid off on the way: no click
}

TEST_F(ButtonTouch, AButtonHeldByTwoFingersReleasesWhenTheLastLeaves) {
    touches.Down(1, onGas);
    touches.Down(2, onGas + glm::vec2(30, 30));
    Frame();
    touches.Up(1, onGas);
    Frame();
    Frame();
    EXPECT_TRUE(gasButton->pressed);
    EXPECT_EQ(Of(gas).presses, 1);
    EXPECT_EQ(Of(gas).releases, 0);
    touches.Up(2, onGas);
    Frame();
    Frame();
    EXPECT_FALSE(gasButton->pressed);
    EXPECT_EQ(Of(gas).releases, 1);
    EXPECT_EQ(Of(gas).clicks, 2);
}

TEST_F(ButtonTouch, SlideInPressesAButtonAFingerMovesOnto) {
    gasButton->slideIn = true;
    touches.Down(1, onBrake);
    Frame();
    touches.Move(1, onGas);
    Frame();
    EXPECT_FALSE(brakeButton->pressed);
    EXPECT_TRUE(gasButton->pressed);
    touches.Up(1, onGas);
    Frame();
    Frame();
    EXPECT_EQ(Of(gas).releases, 1);
    EXPECT_EQ(Of(gas).clicks, 0);  // a click needs the press to begin there
}

TEST_F(ButtonTouch, HidingAHeldButtonReleasesItAndCanceledTouchesNeverClick) {
    touches.Down(1, onGas);
    Frame();
    gas->SetActive(false);
    EXPECT_EQ(Of(gas).releases, 1);
    gas->SetActive(true);
    touches.Up(1, onGas);
    Frame();
    Frame();
    EXPECT_EQ(Of(gas).clicks, 0);
    EXPECT_EQ(Of(gas).releases, 1);

    touches.Down(2, onBrake);
    Frame();
    touches.CancelAll();
    Frame();
    EXPECT_EQ(Of(brake).releases, 1);
    EXPECT_EQ(Of(brake).clicks, 0);
}

TEST_F(ButtonTouch, AVisiblePanelOnTopShieldsTheButtonsBehindIt) {
    ObjectRef cover = Rect("Popup", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {1920, 1080});
    cover->AddComponent<Panel>();  // default colour: translucent black
    touches.Down(1, onGas);
    Frame();
    EXPECT_FALSE(gasButton->pressed);
    touches.Up(1, onGas);
    Frame();
    Frame();
    cover->GetComponent<Panel>()->color.w = 0.0f;  // an invisible group lets touches through
    touches.Down(2, onGas);
    Frame();
    EXPECT_TRUE(gasButton->pressed);
}

TEST_F(ButtonTouch, APanelOnAButtonStillLetsItsOwnButtonBeTapped) {
    // A locked level's shade lies on its own button: the tap must reach the button
    // (it asks for the unlocking video).
    ObjectRef shade = Rect("Lock", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {300, 400}, gas.get());
    shade->AddComponent<Panel>();
    touches.Down(1, onGas);
    Frame();
    touches.Up(1, onGas);
    Frame();
    EXPECT_EQ(Of(gas).clicks, 1);
    EXPECT_TRUE(ui.Reachable(*gas));
}

TEST_F(ButtonTouch, AMaskCutsTouchesToItsView) {
    // A view round the gas pedal: the brake, slid outside it, is out of reach.
    ObjectRef view = Rect("View", {1, 0}, {1, 0}, {-40, 40}, {300, 400});
    view->AddComponent<RectMask>();
    gas->SetParent(view.get(), false);
    brake->SetParent(view.get(), false);
    gas->transform().localPosition = {0, 0, 0};
    brake->transform().localPosition = {-360, 0, 0};
    touches.Down(1, onGas);
    Frame();
    EXPECT_TRUE(gasButton->pressed);
    touches.Up(1, onGas);
    touches.Down(2, onBrake);  // where the brake still lies, outside the view
    Frame();
    EXPECT_FALSE(brakeButton->pressed);
    EXPECT_FALSE(ui.Reachable(*brake));
}

TEST_F(ButtonTouch, HitTestFindsTheTopmostTaggedColliderInItsShape) {
    ObjectRef wheel = Rect("Wheel", {0, 0}, {0.5f, 0.5f}, {300, 300}, {400, 400});
    wheel->SetTag("steeringwheel");
    wheel->AddComponent<TouchCollider>()->shape = "circle";
    gas->AddComponent<TouchCollider>();
    gas->SetTag("gas");
    ui.Layout(world, screen);
    EXPECT_EQ(ui.HitTest({300, 300}), wheel.get());
    EXPECT_EQ(ui.HitTest({300 + 190, 300}), wheel.get());
    EXPECT_EQ(ui.HitTest({300 + 180, 300 + 180}), nullptr);  // inside the square, outside the circle
    EXPECT_EQ(ui.HitTest(onGas), gas.get());
    EXPECT_EQ(ui.HitTest(nowhere), nullptr);
    const auto pivot = ui.ScreenPosition(*wheel);
    ASSERT_TRUE(pivot);
    EXPECT_FLOAT_EQ(pivot->x, 300.0f);
    EXPECT_FLOAT_EQ(pivot->y, 300.0f);
}

}  // namespace
}  // namespace eng::test

namespace eng::test {
namespace {

TEST_F(UiTest, AFingerDragsASliderAndAScrollBarAlongTheirTracks) {
    // A 1000 × 100 slider centred on the screen: the handle (100 wide) travels 900.
    ObjectRef s = Rect("Volume", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {1000, 100});
    auto slider = s->AddComponent<Slider>();
    slider->maxValue = 10;
    slider->wholeNumbers = true;
    touches.Down(1, {960 - 450, 540});  // the left end of the travel
    Frame();
    EXPECT_EQ(slider->value, 0.0f);
    touches.Move(1, {960 + 45, 540});  // just past the middle
    Frame();
    EXPECT_EQ(slider->value, 6.0f);  // 5.5 rounded to a whole number
    touches.Move(1, {1900, 900});    // far off the track: clamped, still held
    Frame();
    EXPECT_EQ(slider->value, 10.0f);
    touches.Up(1, {1900, 900});
    Frame();

    // A vertical bar 1000 tall with a handle of a fifth: 800 of travel, top is 0.
    ObjectRef b = Rect("Bar", {0, 0.5f}, {0, 0.5f}, {100, 0}, {40, 1000});
    auto bar = b->AddComponent<ScrollBar>();
    touches.Down(2, {100, 900});
    Frame();
    touches.Move(2, {100, 500});  // 400 down
    Frame();
    EXPECT_NEAR(bar->value, 0.5f, 1e-4);
    touches.Move(2, {100, -2000});
    Frame();
    EXPECT_EQ(bar->value, 1.0f);
}

TEST(UITextureImage, UndecodableBytesLeaveThePictureUnchanged) {
    UITexture t;
    t.SetPixels(2, 1, {255, 0, 0, 255, 0, 255, 0, 255});
    EXPECT_FALSE(t.LoadImage({1, 2, 3, 4}));
    EXPECT_EQ(t.width(), 2);
    t.SetPixels(4, 4, {1, 2, 3});  // too few pixels for the size: refused
    EXPECT_EQ(t.width(), 2);
}

}  // namespace
}  // namespace eng::test
