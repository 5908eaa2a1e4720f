#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "engine/scenario/parser.h"

namespace eng::scenario {
namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

// Three lines of preamble (comment, blank, command) so that every error must
// count lines past comments and blank lines to name line 4.
constexpr std::string_view kPreamble = "# a scenario\n\nframes 1\n";

struct BadLine {
    std::string line;
    std::string message;
};

class ParseErrorTest : public ::testing::TestWithParam<BadLine> {};

TEST_P(ParseErrorTest, NamesFileLineAndProblem) {
    const BadLine& c = GetParam();
    std::string error;
    auto script = Parse(std::string(kPreamble) + c.line + "\nframes 2\n", "t.scn", error);
    ASSERT_FALSE(script) << c.line;
    EXPECT_THAT(error, StartsWith("t.scn:4: ")) << c.line;
    EXPECT_THAT(error, HasSubstr(c.message)) << c.line;
}

INSTANTIATE_TEST_SUITE_P(
    BadLines, ParseErrorTest,
    ::testing::Values(
        // commands
        BadLine{"jump 3", "unknown command 'jump'"}, BadLine{"@Car.speed == 3", "expected a command"},
        BadLine{"ads rewarded maybe", "available or unavailable"},
        BadLine{"ads video available", "an ad kind"}, BadLine{"ads complete now", "unexpected"},
        BadLine{"touch 10 20", "expected a touch phase"}, BadLine{"touch 0 began 1.5 0.5", "normalised"},
        BadLine{"touch -1 began 0.5 0.5", "expected a touch id"}, BadLine{"accel 0 1", "expected z in g"},
        BadLine{"autopilot maybe", "on or off"}, BadLine{"autopilot on now", "unexpected"},
        BadLine{"screenshot", "screenshot needs a file name"}, BadLine{"frames", "expected a frame count"},
        BadLine{"frames -1", "0 or more"}, BadLine{"frames 2.5", "whole number"},
        BadLine{"frames 99999999999", "integer out of range"}, BadLine{"frames 3 4", "unexpected '4'"},
        BadLine{"frames 3x", "bad number '3x'"}, BadLine{"steps", "fixed-step count"},
        BadLine{"wait", "seconds to wait"}, BadLine{"wait -0.5", "0 or more"},
        BadLine{"wait 1e999", "number out of range: 1e999"}, BadLine{"wait 1e30x", "bad number"},
        BadLine{"expect @Car" + std::string(100000, '[') + " == 1", "expected Field=value"},
        BadLine{"load", "load needs a scene name"}, BadLine{"load \"Menu", "unterminated string"},
        BadLine{"load \"a\\qb\"", "unknown escape"}, BadLine{"load Level-A", "unexpected '-'"},
        BadLine{"set @Car.speed", "set needs a value"}, BadLine{"set @Car 3", "set needs TARGET.NAME"},
        BadLine{"call @Car.list[1] 3", "call needs TARGET.NAME"},
        BadLine{"set /Cars/Red 1", "set needs TARGET.NAME or TARGET.LIST[i], got '/Cars/Red'"},
        BadLine{"set @Car.list[1]", "set needs a value after @Car.list[1]"},
        BadLine{"set @Car.angle.x", "set needs a value after @Car.angle.x"},
        BadLine{"call @Car", "call needs TARGET.NAME"}, BadLine{"call Time", "expected a target"},
        BadLine{"prefs set K bool 1", "pref type (int/float/string)"},
        BadLine{"prefs set K int", "expected a value"}, BadLine{"prefs delete", "prefs action"},
        BadLine{"key W sideways", "key direction (down/up)"},
        BadLine{"pad b sideways", "button direction (down/up)"}, BadLine{"pad", "pad button name"},
        BadLine{"app explode", "app event (pause/resume/focus/unfocus/lowmemory/contextloss)"},
        BadLine{"until @Car.speed == 3", "until needs 'within SECONDS'"},
        BadLine{"until @Car.speed == 3 within", "seconds after 'within'"},
        BadLine{"until within 3", "expected an expression"},
        // expressions
        BadLine{"expect", "expected an expression"}, BadLine{"expect @Car.speed = 3", "use '==' to compare"},
        BadLine{"expect @Car.speed === 3", "expected a value, got '='"},
        BadLine{"expect @Car.speed ~= \"fast\"", "'~=' compares numbers"},
        BadLine{"expect @Car.speed ~ 3", "'~' only works as log"},
        BadLine{"expect log == \"x\"", "expected '~' or '!~' after log"},
        BadLine{"expect speed == 3", "unknown name 'speed'"},
        BadLine{"expect @Car.speed == fast", "unknown name 'fast'"},
        BadLine{"expect @Car.speed ! 3", "unexpected '!'"},
        BadLine{"expect @Car.speed == 3 +- 1", "unexpected '+-'"},
        BadLine{"expect @Car.rpm ~= 3 +- -1", "0 or more"}, BadLine{"expect @Car.x == 1e999", "out of range"},
        BadLine{"expect @Car.speed\x01 == 3", "byte 0x01"}, BadLine{"expect \"a\x7f\" == 3", "byte 0x7f"},
        // targets
        BadLine{"expect @ Car.speed == 3", "expected a component type after '@'"},
        BadLine{"expect @Car#.speed == 3", "instance number after '#'"},
        BadLine{"expect @Car#-1.speed == 3", "0 or more"},
        BadLine{"expect @Car[speed].x == 3", "expected '=' after the field name"},
        BadLine{"expect @Car[=3].x == 3", "expected Field=value"},
        BadLine{"expect @Car[speed=3.x == 3", "expected ']' after the filter"},
        BadLine{"expect @Car.list[x] == 1", "expected a list index"},
        BadLine{"expect @Car.list[1 == 1", "expected ']' after the list index"},
        BadLine{"expect @Car. speed == 1", "expected a field name after '.'"},
        BadLine{"expect / == 1", "object path after '/'"}, BadLine{"expect pos(@Car) == 1", "needs an axis"},
        BadLine{"expect pos(@Car).w == 1", "an axis after pos"},
        BadLine{"expect count(@Car#1) == 1", "count(...) takes @Type"},
        BadLine{"expect count(@Car.speed) == 1", "count(...) takes @Type"},
        BadLine{"expect active(@Car == 1", "expected ')' to close active(...)"},
        BadLine{"expect active(3)", "expected a target"},
        BadLine{"expect prefs: Coins == 1", "key right after 'prefs:'"}));

// Hostile scripts (fuzz/regress/scenario holds the same): lines of any length
// and chains of any count parse in one pass with no recursion; huge waits are
// read as written, the runner bounds them.
TEST(ParseTest, HostileLinesParseWithoutDeepRecursion) {
    std::string chain;
    for (int i = 0; i < 100000; ++i)
        chain += ".b";
    const std::string text =
        "wait 1e30\nexpect @A" + chain + " == 1\nexpect \"" + std::string(1 << 20, 'x') + "\" == \"y\"\n";
    std::string error;
    auto script = Parse(text, "t.scn", error);
    ASSERT_TRUE(script) << error.substr(0, 200);
    ASSERT_EQ(script->commands.size(), 3u);
    EXPECT_EQ(std::get<WaitCmd>(script->commands[0].body).seconds, 1e30);
}

// Every documented form, written the way a script author would.
TEST(ParseTest, AcceptsEveryCommandForm) {
    const char* lines[] = {
        "load Menu",
        "load \"New Tuning\"",
        "frames 0",
        "steps 10",
        "wait 0.5",
        "wait 2",
        "call @Manager.Reset",
        "call @Manager.Buy 3 \"red\" true prefs:Coins @Car.speed",
        "call Time.Reset",
        "call /Canvas/Play.Click",
        "call \"/Canvas (1)/Play\".Click",
        "set @Car.speed 2.5",
        "set Time.timeScale 0",
        "set @Input._Levelcmpt.name \"x\"",
        "set @Garage.carList[2] @Car#1",
        "set @garageOrbit.defaultAngle.x 12",
        "set @Route.points[3].y -0.5",
        "set Manager_Main.All_car_Prices[1] 500",
        "set /HUD/Ground/LevelBonus.getLevBon.enabled false",
        "expect @winchSystem.enabled == true",
        "expect @CloudPopup.buttonCollider.enabled == false",
        "expect @garageOrbit.defaultAngle.x == 12",
        "prefs set TotalCoinsGame int @Manager_Main.All_car_Prices[1]",
        "prefs set \"Key With Space\" string \"v\"",
        "prefs set Volume float 0.5",
        "prefs clear",
        "key Escape down",
        "key 1 up",
        "pad b down",
        "pad start up",
        "app pause",
        "app unfocus",
        "expect @Car.speed == 3",
        "expect @Car#2.speed>=3",
        "expect @Car[name=\"Red Truck\"]#1.speed != 0",
        "expect @Car[name=Red][gear=2].speed < 0",
        "expect @Input.All_Levels[3].name <= \"z\"",
        "expect @Car.rpm ~= 2500",
        "expect @Car.rpm ~= 2500 +- 0.5",
        "expect @Car.rpm ~= 2.5e3 +- 1e-2",
        "expect prefs:Coins > 0",
        "expect prefs:\"Key With Space\" == \"\"",
        "expect active(@Car)",
        "expect visible(/Canvas/Play) == false",
        "expect text(\"/Canvas (1)/Label\") == \"Go\"",
        "expect pos(@Car).y > -1.5",
        "expect scene == \"Menu\"",
        "expect layout == \"\"",
        "expect count(@Car[gear=2]) == 2",
        "expect log ~ \"loaded\"",
        "expect log !~ \"error\"",
        "expect @Car.target == null",
        "expect @Car.target == @Other",
        "expect Time.timeScale == 1",
        "expect \"/Canvas (1)/Label\".text == 3",
        "until scene == \"Menu\" within 5",
        "until active(@Car) within 0.5",
        "until log ~ \"ready\" within 1",
        "expect @Car#1.speed == 3 # a comment after a space",
        "\texpect   @Car.speed   ==   3\t",
        "expect @Car.name == \"has # and \\\" and \\\\\"",
    };
    for (const char* line : lines) {
        std::string error;
        EXPECT_TRUE(Parse(line, "t.scn", error)) << line << "\n" << error;
    }
}

TEST(ParseTest, LinesEndInLfOrCrlfAndCommentsAndBlanksAreSkipped) {
    std::string error;
    auto script =
        Parse("\xEF\xBB\xBF# header\r\n\r\n   \nframes 1\r\n  # indented comment\nframes 2   # trailing\n",
              "t.scn", error);
    ASSERT_TRUE(script) << error;
    ASSERT_EQ(script->commands.size(), 2u);
    EXPECT_EQ(script->commands[0].line, 4);
    EXPECT_EQ(script->commands[1].line, 6);
    EXPECT_EQ(std::get<FramesCmd>(script->commands[1].body).count, 2);
}

// Whatever the bytes, parsing ends with a script or a located error.
TEST(ParseTest, EveryTruncationAndByteFlipOfAScriptParsesOrFailsCleanly) {
    const std::string sample =
        "load \"New Tuning\"\nprefs set Coins int @Manager.Prices[1]\ncall @Car[name=\"Red\"]#1.Buy 3 "
        "\"x\\\"y\"\n"
        "expect pos(/A/B).x ~= 1.5 +- 0.1 # note\nuntil log !~ \"err\" within 2\nexpect count(@Car) >= "
        "prefs:N\n";
    auto check = [](const std::string& text) {
        std::string error;
        if (!Parse(text, "t.scn", error)) {
            EXPECT_THAT(error, StartsWith("t.scn:")) << text;
        }
    };
    for (size_t n = 0; n <= sample.size(); ++n)
        check(sample.substr(0, n));
    for (size_t i = 0; i < sample.size(); ++i)
        for (char c : {'\0', '"', '\\', '#', '@', '[', '(', '.', '~', '-', '\xff'}) {
            std::string text = sample;
            text[i] = c;
            check(text);
        }
}

}  // namespace
}  // namespace eng::scenario
