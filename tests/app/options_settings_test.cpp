#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "engine/app/options.h"
#include "engine/app/settings.h"
#include "engine/core/log.h"

namespace {

std::optional<eng::Options> Parse(std::vector<const char*> args, std::string& error) {
    args.insert(args.begin(), "offroad");
    return eng::ParseOptions(static_cast<int>(args.size()), args.data(), error);
}

TEST(Options, EveryFlagReachesItsField) {
    std::string error;
    auto o = Parse({"--headless", "--scene", "New Tuning", "--scenario", "a.scn", "--prefs", "p.sqlite",
                    "--fresh", "--dt", "0.02", "--seed", "7", "--frames", "120", "--screenshot", "s.png"},
                   error);
    ASSERT_TRUE(o) << error;
    EXPECT_TRUE(o->headless);
    EXPECT_TRUE(o->fresh);
    EXPECT_EQ(o->scene, "New Tuning");
    EXPECT_EQ(o->scenario, "a.scn");
    EXPECT_EQ(o->prefs, "p.sqlite");
    EXPECT_DOUBLE_EQ(o->dt, 0.02);
    EXPECT_EQ(o->seed, 7u);
    EXPECT_EQ(o->frames, 120);
    EXPECT_EQ(o->screenshot, "s.png");
}

TEST(Options, BadCommandLinesAreRefusedWithAReason) {
    const std::vector<std::pair<std::vector<const char*>, std::string>> cases = {
        {{"--scene"}, "needs a value"},
        {{"--dt", "0"}, "--dt"},
        {{"--dt", "fast"}, "--dt"},
        {{"--dt", "nan"}, "--dt"},
        {{"--dt", "1e-300"}, "--dt"},  // a "wait 1" would never end
        {{"--dt", "0.0009"}, "--dt"},
        {{"--dt", "1.5"}, "--dt"},
        {{"--seed", "-1"}, "--seed"},
        {{"--frames", "-5"}, "--frames"},
        {{"--frames", "10x"}, "--frames"},
        {{"--bogus"}, "unknown option"},
        {{"--prefs", ""}, "--prefs needs a file name"},  // not the player's real store
    };
    for (const auto& [args, reason] : cases) {
        std::string error;
        EXPECT_FALSE(Parse(args, error)) << args[0];
        EXPECT_NE(error.find(reason), std::string::npos) << error;
    }
}

TEST(Settings, LaterLayersOverrideSingleKeysAndBrokenFilesAreSkipped) {
    const std::string dir = ::testing::TempDir();
    const std::string base = dir + "/settings_base.json", user = dir + "/settings_user.json",
                      broken = dir + "/settings_broken.json";
    std::ofstream(base)
        << R"({"window": {"width": 1280, "height": 720, "title": "T"}, "servers": {"update": ""}})";
    std::ofstream(user) << R"({"window": {"width": 1920}, "servers": {"update": "https://example.test"}})";
    std::ofstream(broken) << R"({"window": )";

    eng::Settings s;
    ASSERT_TRUE(s.Layer(base, true));
    ASSERT_TRUE(s.Layer(user, false));
    eng::log::Capture cap;
    EXPECT_FALSE(s.Layer(broken, false));
    EXPECT_EQ(cap.Count("broken JSON"), 1u);
    EXPECT_TRUE(s.Layer(dir + "/missing.json", false));  // an optional layer may be absent

    EXPECT_EQ(s.GetInt("window.width"), 1920);
    EXPECT_EQ(s.GetInt("window.height"), 720);
    EXPECT_EQ(s.GetString("window.title"), "T");
    EXPECT_EQ(s.GetString("servers.update"), "https://example.test");
    EXPECT_EQ(s.GetInt("window.title", 5), 5);  // wrong type gives the fallback
    EXPECT_EQ(s.GetString("no.such.key", "x"), "x");
}

// A user layer over the defaults, by what is wrong with it: `skipped` files
// give one error naming the file and change nothing; `leftOut` keys give a
// warning each and the rest of the layer applies.
struct BadLayer {
    const char* name;
    std::string text;
    std::string message;  // after "settings: user.json: "
    bool skipped;
};

void PrintTo(const BadLayer& c, std::ostream* os) {
    *os << c.name;
}

std::string Nested(int depth) {
    return "{\"window\": " + std::string(static_cast<size_t>(depth), '[') +
           std::string(static_cast<size_t>(depth), ']') + "}";
}

const std::vector<BadLayer> kBadLayers = {
    {"SyntaxError", R"({"window": {"width": 1920,}})", "line 1, column 27: broken JSON", true},
    {"NotAnObject", R"([1920])", "/: expected an object, got a list of 1", true},
    {"NumberOverflow", R"({"window": {"width": 1e999}})", "/window/width: number out of range: 1e999", true},
    {"NestedTooDeep", Nested(50000), "/window/0/0/0", true},
    {"TooBig", "{\"window\": {\"title\": \"" + std::string(size_t{16} << 20, 'x') + "\"}}",
     "/: larger than 16 MB; refused", true},
    {"UnknownKey", R"({"windw": {"width": 1920}})", "/windw: unknown key (did you mean 'window'?); left out",
     false},
    {"WrongType", R"({"window": {"width": "1920"}})",
     "/window/width: expected a whole number like the default, got a string \"1920\"; left out", false},
    {"FractionForAWholeNumber", R"({"window": {"width": 1e3}})",
     "/window/width: expected a whole number like the default, got a number 1000.0; left out", false},
    {"WidthBelowItsRange", R"({"window": {"width": -5}})",
     "/window/width: expected a whole number in 160 .. 16384, got a number -5; left out", false},
    {"WidthPast63Bits", R"({"window": {"width": 9223372036854775808}})",
     "/window/width: expected a whole number in 160 .. 16384, got a number 9223372036854775808; left out",
     false},
};

class SettingsLayerRefused : public ::testing::TestWithParam<BadLayer> {};

TEST_P(SettingsLayerRefused, WithOneLineNamingTheFileAndTheDefaultsKept) {
    eng::Settings s;
    ASSERT_TRUE(s.LayerText(R"({"window": {"width": 1280, "title": "T"}, "store": {"file": "p.sqlite"}})",
                            "defaults.json", true));
    eng::log::Capture cap;
    const std::string text =
        GetParam().text.substr(0, GetParam().text.size() - 1) + R"(, "store": {"file": "q"}})";
    const bool applied = s.LayerText(GetParam().skipped ? GetParam().text : text, "user.json", false);
    EXPECT_EQ(applied, !GetParam().skipped);
    ASSERT_EQ(cap.entries().size(), 1u);
    EXPECT_EQ(cap.entries()[0].text.rfind("settings: user.json: " + GetParam().message, 0), 0u)
        << cap.entries()[0].text;
    EXPECT_EQ(cap.entries()[0].text.find("(file ignored)") != std::string::npos, GetParam().skipped);
    EXPECT_EQ(s.GetInt("window.width"), 1280);
    EXPECT_EQ(s.GetString("store.file"), GetParam().skipped ? "p.sqlite" : "q");  // the rest applies
}

INSTANTIATE_TEST_SUITE_P(Settings, SettingsLayerRefused, ::testing::ValuesIn(kBadLayers),
                         [](const ::testing::TestParamInfo<BadLayer>& p) {
                             return std::string(p.param.name);
                         });

// Over the shipped defaults: a value of the right kind but out of its range
// is one warning, and the default stands.
struct OutOfRange {
    const char* name;
    const char* layer;
    const char* key;
    const char* range;
};

void PrintTo(const OutOfRange& c, std::ostream* os) {
    *os << c.name;
}

const OutOfRange kOutOfRange[] = {
    {"WidthNegative", R"({"window": {"width": -5}})", "window.width", "160 .. 16384"},
    {"HeightHuge", R"({"window": {"height": 100000}})", "window.height", "120 .. 16384"},
    {"FpsCapNegative", R"({"window": {"fpsCap": -1}})", "window.fpsCap", "0 .. 1000"},
    {"FillRateNegative", R"({"ads": {"fillRate": -5}})", "ads.fillRate", "0 .. 1"},
    {"FillRateOverOne", R"({"ads": {"fillRate": 1.5}})", "ads.fillRate", "0 .. 1"},
    {"AdLengthForEver", R"({"ads": {"length": 1e308}})", "ads.length", "0 .. 120"},
    {"LoadDelayNegative", R"({"ads": {"loadDelay": -0.5}})", "ads.loadDelay", "0 .. 60"},
    {"AdIntervalNegative", R"({"ads": {"interstitialMinInterval": -90}})", "ads.interstitialMinInterval",
     "0 .. 3600"},
    {"AdIntervalForEver", R"({"ads": {"interstitialMinInterval": 1e308}})", "ads.interstitialMinInterval",
     "0 .. 3600"},
    {"AdLevelsNegative", R"({"ads": {"interstitialAfterLevels": -1}})", "ads.interstitialAfterLevels",
     "0 .. 1000"},
    {"ConnectTimeoutZero", R"({"web": {"connectTimeout": 0}})", "web.connectTimeout", "0.1 .. 120"},
    {"TotalTimeoutHuge", R"({"web": {"totalTimeout": 1e9}})", "web.totalTimeout", "0.1 .. 600"},
};

class SettingOutOfRange : public ::testing::TestWithParam<OutOfRange> {};

TEST_P(SettingOutOfRange, IsOneWarningAndTheDefault) {
    eng::Settings s;
    ASSERT_TRUE(s.Layer(std::string(OFFROAD_SOURCE_DIR) + "/assets/settings.json", true));
    const double shipped = s.GetNumber(GetParam().key, -1.0);
    ASSERT_NE(shipped, -1.0);
    eng::log::Capture cap;
    EXPECT_TRUE(s.LayerText(GetParam().layer, "user.json", false));
    ASSERT_EQ(cap.entries().size(), 1u);
    EXPECT_EQ(cap.entries()[0].level, eng::log::Level::Warning);
    EXPECT_NE(cap.entries()[0].text.find(std::string("in ") + GetParam().range + ", got"), std::string::npos)
        << cap.entries()[0].text;
    EXPECT_EQ(s.GetNumber(GetParam().key, -1.0), shipped);
}

INSTANTIATE_TEST_SUITE_P(Settings, SettingOutOfRange, ::testing::ValuesIn(kOutOfRange),
                         [](const auto& c) { return std::string(c.param.name); });

TEST(Settings, ValuesAtTheEndsOfTheirRangesAreTaken) {
    eng::Settings s;
    ASSERT_TRUE(s.Layer(std::string(OFFROAD_SOURCE_DIR) + "/assets/settings.json", true));
    eng::log::Capture cap;
    EXPECT_TRUE(
        s.LayerText(R"({"window": {"width": 160, "height": 16384}, "ads": {"fillRate": 0, "length": 120}})",
                    "user.json", false));
    EXPECT_TRUE(cap.entries().empty()) << cap.entries()[0].text;
    EXPECT_EQ(s.GetInt("window.width"), 160);
    EXPECT_EQ(s.GetInt("window.height"), 16384);
    EXPECT_EQ(s.GetNumber("ads.fillRate"), 0.0);
    EXPECT_EQ(s.GetNumber("ads.length"), 120.0);
}

TEST(Settings, IntsWiderThan32BitsReadAsTheFallback) {
    eng::Settings s;
    ASSERT_TRUE(s.LayerText(R"({"a": 4294967296, "b": -4294967296, "c": 18446744073709551615, "d": 7})",
                            "f.json", true));
    EXPECT_EQ(s.GetInt("a", 5), 5);
    EXPECT_EQ(s.GetInt("b", 5), 5);
    EXPECT_EQ(s.GetInt("c", 5), 5);
    EXPECT_EQ(s.GetInt("d", 5), 7);
    EXPECT_DOUBLE_EQ(s.GetNumber("c"), 18446744073709551615.0);
}

}  // namespace
