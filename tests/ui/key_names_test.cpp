// Keys and pad buttons in scene files are names; a misspelt one must fail the
// file with its name in the message rather than bind some other key.

#include <gtest/gtest.h>

#include "engine/ui/ui_field_traits.h"

namespace eng {
namespace {

TEST(InputNames, KnownNamesRoundTripAndUnknownOnesAreRefusedByName) {
    std::string err;
    Key key = Key::A;
    EXPECT_TRUE(FieldTraits<Key>::Set(Value(std::string("return")), key, err));
    EXPECT_EQ(key, Key::Return);
    EXPECT_EQ(FieldTraits<Key>::Get(key).AsString(), "return");
    EXPECT_FALSE(FieldTraits<Key>::Set(Value(std::string("retrun")), key, err));
    EXPECT_NE(err.find("\"retrun\""), std::string::npos) << err;
    EXPECT_EQ(key, Key::Return);  // unchanged by a refused value
    EXPECT_FALSE(FieldTraits<Key>::Set(Value(3.0), key, err));

    PadButton pad = PadButton::A;
    EXPECT_TRUE(FieldTraits<PadButton>::Set(Value(std::string("dpad_left")), pad, err));
    EXPECT_EQ(pad, PadButton::DpadLeft);
    for (int i = 0; i < static_cast<int>(PadButton::Count); ++i) {
        const auto b = static_cast<PadButton>(i);
        EXPECT_EQ(PadButtonFromName(PadButtonName(b)), b) << PadButtonName(b);
    }
    EXPECT_FALSE(PadButtonFromName("DpadLeft"));
}

}  // namespace
}  // namespace eng
