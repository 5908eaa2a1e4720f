#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "game/services/cloud_api.h"
#include "game/services/report_text.h"
#include "game/services/version_text.h"

namespace {

struct VersionCase {
    const char* text;
    std::optional<int> value;
};

class VersionTextTest : public ::testing::TestWithParam<VersionCase> {};

TEST_P(VersionTextTest, OneWholeNumberWithinRange) {
    EXPECT_EQ(ParseWholeNumber(GetParam().text), GetParam().value) << '"' << GetParam().text << '"';
}

INSTANTIATE_TEST_SUITE_P(
    Texts, VersionTextTest,
    ::testing::Values(VersionCase{"57", 57}, VersionCase{"57\n", 57}, VersionCase{" \t57\r\n", 57},
                      VersionCase{"+57", 57}, VersionCase{"-3", -3}, VersionCase{"2147483647", 2147483647},
                      VersionCase{"99999999999", std::nullopt}, VersionCase{"2147483648", std::nullopt},
                      VersionCase{"1.2", std::nullopt}, VersionCase{"", std::nullopt},
                      VersionCase{"5 7", std::nullopt}, VersionCase{"+-5", std::nullopt},
                      VersionCase{"++5", std::nullopt}, VersionCase{"0x10", std::nullopt},
                      VersionCase{"<html>", std::nullopt}));

TEST(CloudListTest, RoundTripsKeepEveryItem) {
    using L = std::vector<std::string>;
    EXPECT_EQ(CloudAPI::_ConvertSplitString(std::nullopt), "");
    EXPECT_EQ(CloudAPI::_ConvertSplitString(L{}), "");
    EXPECT_EQ(CloudAPI::_ConvertSplitString(L{"a", "b"}), "a:b:");
    EXPECT_EQ(CloudAPI::_ConvertList(std::nullopt), L{});
    EXPECT_EQ(CloudAPI::_ConvertList(""), L{});
    // One owned truck survives the trip, short as its text is.
    EXPECT_EQ(CloudAPI::_ConvertList("7:"), L{"7"});
    EXPECT_EQ(CloudAPI::_ConvertList("12:"), L{"12"});
    EXPECT_EQ(CloudAPI::_ConvertList("12:5:"), (L{"12", "5"}));
    EXPECT_EQ(CloudAPI::_ConvertList("a::b:"), (L{"a", "b"}));
    for (const L& list : {L{"7"}, L{"0", "3", "11"}, L{"x"}})
        EXPECT_EQ(CloudAPI::_ConvertList(CloudAPI::_ConvertSplitString(list)), list);
}

TEST(GeolocationLinesTest, CrLfAndLfSplitAlike) {
    using L = std::vector<std::string>;
    EXPECT_EQ(SplitReplyLines("success\r\nGermany\r\nDE\r\n"), (L{"success", "Germany", "DE"}));
    EXPECT_EQ(SplitReplyLines("success\nGermany\nDE\n"), (L{"success", "Germany", "DE"}));
    EXPECT_EQ(SplitReplyLines("\n\nsuccess\n\nGermany"), (L{"success", "Germany"}));
    EXPECT_EQ(SplitReplyLines(""), L{});
}

TEST(InstallReportTest, TheFormIsEncodedInItsOrder) {
    EXPECT_EQ(InstallReportBody("Trinidad & Tobago", "TT"),
              "COUNTRY=Trinidad+%26+Tobago&C_CODE=TT&MPLATFORM=ANDROID");
    EXPECT_EQ(InstallReportBody("NOLOC", "NOLOC"), "COUNTRY=NOLOC&C_CODE=NOLOC&MPLATFORM=ANDROID");
}

}  // namespace
