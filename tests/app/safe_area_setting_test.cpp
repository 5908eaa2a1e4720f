// The safe-area setting as the app reads it, and the one widget drawn
// outside the UI tree, the ad card's close button, kept inside the area.

#include <gtest/gtest.h>

#include "engine/app/safe_area_setting.h"
#include "engine/app/settings.h"
#include "engine/core/log.h"
#include "engine/sdk/ad_card.h"

namespace {

TEST(SafeAreaSetting, SidesComeFromTheSettingsAndBadOnesCountAsNone) {
    eng::Settings settings;
    ASSERT_TRUE(settings.LayerText(R"({"ui": {"safeArea": {"left": 0, "right": 0, "top": 0, "bottom": 0}}})",
                                   "defaults", true));
    ASSERT_TRUE(settings.LayerText(R"({"ui": {"safeArea": {"left": 90, "top": -30}}})", "user", false));
    eng::log::SetPrinting(false);
    const eng::SafeInsets in = eng::SafeInsetsFrom(settings);
    eng::log::SetPrinting(true);
    EXPECT_FLOAT_EQ(in.left, 90.0f);
    EXPECT_FLOAT_EQ(in.right, 0.0f);
    EXPECT_FLOAT_EQ(in.top, 0.0f);
    EXPECT_FLOAT_EQ(in.bottom, 0.0f);
}

TEST(SafeAreaSetting, TheAdCloseButtonSitsInTheSafeCorner) {
    // 2400 x 1080 with 90 px hidden at the sides and 40 at the top.
    const eng::Rect2D safe{90, 40, 2220, 1040};
    const eng::Rect2D close = eng::sdk::AdCloseButton(safe);
    EXPECT_GE(close.x, safe.x);
    EXPECT_GE(close.y, safe.y);
    EXPECT_LE(close.x + close.w, safe.x + safe.w);
    EXPECT_LE(close.y + close.h, safe.y + safe.h);
    EXPECT_GT(close.x, safe.x + safe.w * 0.5f);  // still the top-right corner
    EXPECT_LT(close.y, safe.y + safe.h * 0.5f);
}

}  // namespace
