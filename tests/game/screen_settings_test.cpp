// The frame-rate label and the render size: what they show, and that a paused
// game (frames of no time) leaves the label as it was.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/world.h"
#include "engine/input/screen.h"
#include "engine/ui/widgets.h"
#include "game/controls/screen_settings.h"

namespace {

class ScreenSettingsTest : public ::testing::Test {
  protected:
    ~ScreenSettingsTest() override { world_.Shutdown(); }
    template <class T>
    std::shared_ptr<T> Add(eng::ObjectRef& holder, const char* name) {
        holder = world_.CreateDetached(name);
        auto c = holder->AddComponent<T>();
        world_.Spawn(holder);
        return c;
    }
    eng::World world_;
};

TEST_F(ScreenSettingsTest, FpsLabelAveragesOverItsIntervalAndHoldsWhilePaused) {
    eng::ObjectRef labelObject = world_.CreateDetached("Fps");
    auto label = labelObject->AddComponent<eng::Label>();
    world_.Spawn(labelObject);
    eng::ObjectRef o;
    auto fps = Add<FpsRead>(o, "FpsRead");
    fps->fpsLabel = labelObject;
    for (int i = 0; i < 40; ++i)
        world_.Frame(1.0 / 60.0);
    EXPECT_EQ(label->text, "60");

    world_.time().timeScale = 0.0;
    const float left = fps->timeleft;
    const int frames = fps->frames;
    for (int i = 0; i < 120; ++i)
        world_.Frame(1.0 / 60.0);
    EXPECT_EQ(label->text, "60");
    EXPECT_EQ(fps->timeleft, left) << "no time passes while paused";
    EXPECT_EQ(fps->frames, frames) << "a frame of no time is not counted";
    EXPECT_TRUE(std::isfinite(fps->accum));

    world_.time().timeScale = 1.0;
    for (int i = 0; i < 40; ++i)
        world_.Frame(1.0 / 20.0);
    EXPECT_EQ(label->text, "20");
}

TEST_F(ScreenSettingsTest, RenderSizeIsFourFifthsOfTheScreenInWholePixels) {
    struct Case {
        int w, h, expectW, expectH;
    };
    for (Case c : {Case{1920, 1080, 1536, 864}, Case{2400, 1080, 1920, 864}, Case{1334, 750, 1067, 600}}) {
        eng::Screen screen{c.w, c.h};
        world_.SetService<eng::Screen>(&screen);
        eng::ObjectRef o;
        auto res = Add<ResulationSetting>(o, "Resolution");
        world_.Frame(1.0 / 60.0);
        EXPECT_EQ(res->width, c.expectW) << c.w;
        EXPECT_EQ(res->height, c.expectH) << c.h;
        world_.SetService<eng::Screen>(nullptr);
    }
}

}  // namespace
