#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "tests/scenario/fake_host.h"

namespace eng::scenario {
namespace {

using testing::AddGarage;
using testing::FakeHost;
using ::testing::HasSubstr;
using testing::RunText;

class EvalTest : public ::testing::Test {
  protected:
    void SetUp() override { AddGarage(host); }
    FakeHost host;
};

struct ExprCase {
    std::string expr;
    bool holds;
    std::string actual = "";  // for a failing case: what the failure line must report
};

TEST_F(EvalTest, ExpressionsHoldOrFailWithTheActualValue) {
    const ExprCase cases[] = {
        // operators, int and float mixed
        {"@Car.speed == 3", true},
        {"@Car.speed == 4", false, "(actual: 3)"},
        {"@Car.speed != 3", false},
        {"@Car.speed < 3.5", true},
        {"@Car.speed <= 3", true},
        {"@Car.speed > 3", false},
        {"@Car.speed >= 3.0", true},
        {"@Car.rpm > 2500", true},
        {"@Car.speed==3", true},
        // ~= with the default and an explicit tolerance
        {"@Car.rpm ~= 2500.50009", true},
        {"@Car.rpm ~= 2500.6", false, "(actual: 2500.5)"},
        {"@Car.rpm ~= 2500.6 +- 0.2", true},
        {"@Car.rpm ~= 2500 +- 0.4", false},
        {"@Car.speed ~= 3", true},
        // strings, and strings against numbers
        {"@Car.name == \"Red\"", true},
        {"@Car.name == \"Blue\"", false, "(actual: \"Red\")"},
        {"@Car.name < \"Blue\"", false},
        {"@Car.name == 3", false, "(actual: \"Red\"; string and int do not compare)"},
        {"@Car.name != 3", false, "do not compare"},
        {"@Car.name ~= 3", false, "'~=' needs two numbers"},
        // a bare value means "== true"
        {"@Car.flag", true},
        {"@Car#1.flag", false, "(actual: false)"},
        {"@Car.name", false, "do not compare"},
        // identity and null
        {"@Car.target == null", true},
        {"@Car#1.target == @Car", true},
        {"@Car#1.target == @Car#1", false, "(actual: \"&car0\" vs \"&car1\")"},
        {"@Car#1.target != null", true},
        // prefs, stored and absent
        {"prefs:Coins == 50", true},
        {"prefs:Volume ~= 0.5", true},
        {"prefs:Player == \"Ann\"", true},
        {"prefs:Absent == 0", true},
        {"prefs:Absent == \"\"", true},
        {"prefs:Absent < 1", true},
        {"prefs:Absent == 5", false, "(actual: 0 (not set))"},
        {"prefs:Absent == \"x\"", false, "(actual: \"\" (not set))"},
        {"\"\" == prefs:Absent", true},
        {"prefs:Coins < @Manager.All_car_Prices[0]", true},
        {"prefs:Coins == @Manager.All_car_Prices[0]", false, "(actual: 50 vs 100)"},
        // targets: instances, filters, paths, statics, chains, lists
        {"@Car#1.speed == 0 # a parked car", true},
        {"@Car[name=\"Blue Truck\"].speed == 0", true},
        {"@Car[gear=2]#1.name == \"Blue Truck\"", true},
        {"@Car[gear=2][name=Red].speed == 3", true},
        {"/Cars/Red.speed == 3", true},
        {"\"/Cars/Blue Truck\".speed == 0", true},
        {"@Manager.level.name == \"Desert\"", true},
        {"@Car#1.target.name == \"Red\"", true},
        {"@Car.prices[2] == 400", true},
        {"@Car.prices == @Car.prices", true},
        // a 3-vector by axis, also inside a list
        {"@Car.angle.x == 12", true},
        {"@Car.angle.y ~= 210", true},
        {"@Car.angle.z == 1", false, "(actual: 0.0)"},
        {"@Car.route[1].z == 3", true},
        {"@Car.route[0].y < @Car.route[1].y", true},
        {"Time.timeScale == 1", true},
        // queries
        {"scene == \"Boot\"", true},
        {"layout == \"\"", true},
        {"count(@Car) == 2", true},
        {"count(@Car[name=\"Blue Truck\"]) == 1", true},
        {"count(@Car[name=Nobody]) == 0", true},
        {"count(@Spawn) == 0", true},
        {"active(@Car)", true},
        {"visible(@Car#1)", false, "(actual: false)"},
        {"visible(\"/Cars/Blue Truck\") == false", true},
        {"text(@Car) == \"Go\"", true},
        {"text(/Cars/Red) != \"Stop\"", true},
        {"pos(@Car).x ~= 1", true},
        {"pos(@Car).y ~= 1.5", true},
        {"pos(@Car).z < -1.5", true},
        {"log ~ \"scene loaded\"", true},
        {"log ~ \"crash\"", false, "(actual: not in the log)"},
        {"log !~ \"crash\"", true},
        {"log !~ \"loaded\"", false, "(actual: in the log)"},
        {"3 == 3.0", true},
    };
    for (const ExprCase& c : cases) {
        FakeHost fresh;
        AddGarage(fresh);
        auto r = RunText(fresh, "expect " + c.expr + "\n");
        EXPECT_EQ(r.code, c.holds ? kAllPassed : kSomeFailed) << c.expr << "\n" << r.out;
        if (c.holds) continue;
        std::string written = c.expr.substr(0, c.expr.find(" #"));
        EXPECT_THAT(r.out, HasSubstr("t.scn:1: expect failed: " + written + " (actual: ")) << r.out;
        EXPECT_THAT(r.out, HasSubstr(c.actual)) << r.out;
    }
}

// A screen that looks wrong fails `expect layout == ""` and names its faults.
TEST_F(EvalTest, LayoutFaultsAreTheActualValue) {
    FakeHost h;
    h.layout = "Canvas/Next: reaches past the screen's edge";
    auto r = RunText(h, "expect layout == \"\"\n");
    EXPECT_EQ(r.code, kSomeFailed) << r.out;
    EXPECT_THAT(r.out, HasSubstr("Canvas/Next: reaches past the screen's edge")) << r.out;
}

struct ErrorCase {
    std::string line;
    std::string message;
};

// A lookup that cannot be satisfied stops the run as a script error.
TEST_F(EvalTest, RuntimeScriptErrorsNameTheProblem) {
    const ErrorCase cases[] = {
        {"expect @Nope.x == 1", "unknown component type 'Nope'"},
        {"expect count(@Nope) == 0", "unknown component type 'Nope'"},
        {"expect @Spawn.ready", "no live @Spawn"},
        {"expect @Car#5.speed == 1", "no @Car#5 (2 live)"},
        {"expect @Car[name=Nobody].speed == 1", "no live @Car[name=\"Nobody\"]"},
        {"expect @Car[nofield=1].speed == 1", "Car has no field 'nofield'"},
        {"expect @Car.nofield == 1", "Car has no field 'nofield'"},
        {"expect @Car.target.speed == 1", "@Car.target is null"},
        {"expect active(@Car.target)", "@Car.target is null"},
        {"expect @Car.prices[7] == 1", "@Car.prices[7] is past the end (3 items)"},
        {"expect @Car.speed[0] == 1", "@Car.speed is int 3, not a list"},
        {"expect @Car.name.length == 1", "\"Red\" is not an object"},
        {"expect @Car.angle.w == 1",
         "@Car.angle is a 3-vector [12.0, 210.0, 0.0]: it reads by axis (.x, .y, .z), not '.w'"},
        {"expect @Car.prices.x == 1",
         "@Car.prices is a list of 3 items, not a 3-vector: it has no '.x' (index it: @Car.prices[0])"},
        {"expect @Car.route.x == 1", "@Car.route is a list of 2 items, not a 3-vector"},
        // a misspelt type names the nearest one; a name near none gets no guess
        {"expect @Cra.speed == 1", "unknown component type 'Cra' (did you mean 'Car'?)"},
        {"expect count(@Managr) == 1", "unknown component type 'Managr' (did you mean 'Manager'?)"},
        {"call @Levle.Load", "(did you mean 'Level'?)"},
        {"expect /Nowhere.speed == 1", "no object at /Nowhere"},
        {"expect Time.nothing == 1", "no static Time.nothing"},
        {"expect log ~ 3", "log ~ needs a string"},
        {"load Nowhere", "no scene 'Nowhere'"},
        {"call @Car.Missing", "no operation 'Missing'"},
        {"call @Car.Go @Nope", "unknown component type 'Nope'"},
        {"call Nope.Run", "no type 'Nope'"},
        {"set @Car.nofield 1", "Car has no field 'nofield'"},
        {"set @Car.target.speed 1", "@Car.target is null"},
        {"set Time.nothing 1", "no static Time.nothing"},
        // writes inside a field
        {"set @Car.prices[3] 1", "@Car.prices[3] is past the end (3 items)"},
        {"set @Car.prices.x 1", "@Car.prices is a list of 3 items, not a 3-vector"},
        {"set @Car.angle.y \"up\"", "@Car.angle.y takes a number, got \"up\""},
        {"set @Car.angle.y true", "@Car.angle.y takes a number, got true"},
        {"set @Car.route[1].w 1", "@Car.route[1] is a 3-vector [1.0, 2.0, 3.0]: it reads by axis"},
        {"set @Car.route[2].x 1", "@Car.route[2] is past the end (2 items)"},
        {"set @Car.speed[0] 1", "@Car.speed is int 3, not a list"},
        {"set @Car.target[0] 1", "@Car.target is null"},
        {"set Manager.Prices[5] 1", "Manager.Prices[5] is past the end (3 items)"},
        {"set @Cra.speed 1", "(did you mean 'Car'?)"},
        {"key NoSuchKey down", "unknown key 'NoSuchKey'"},
        {"pad z down", "unknown pad button 'z'"},
        {"prefs set Coins int \"lots\"", "cannot store \"lots\" (string) as int"},
        {"prefs set Coins float @Car.target", "cannot store null (null) as float"},
        {"prefs set Coins string @Car.prices", "as string"},
    };
    for (const ErrorCase& c : cases) {
        FakeHost fresh;
        AddGarage(fresh);
        auto r = RunText(fresh, c.line + "\n");
        EXPECT_EQ(r.code, kScriptError) << c.line << "\n" << r.out;
        EXPECT_THAT(r.out, HasSubstr("t.scn:1: error: ")) << r.out;
        EXPECT_THAT(r.out, HasSubstr(c.message)) << r.out;
    }
}

struct EffectCase {
    std::string line;
    std::string event;
};

TEST_F(EvalTest, CallsSetsAndInputReachTheRightTarget) {
    const EffectCase cases[] = {
        {"call @Car.Go", "Call &car0.Go()"},
        {"call @Car#1.Go 1 2.5 \"x\" true null prefs:Coins prefs:Absent @Car.speed",
         "Call &car1.Go(1, 2.5, \"x\", true, null, 50, 0, 3)"},
        {"call @Manager.level.Load", "Call &lvl.Load()"},
        {"call /Cars/Red.Go", "Call &car0.Go()"},
        {"call \"/Cars/Blue Truck\".Go", "Call &car1.Go()"},
        {"call @Car[name=\"Blue Truck\"].Go", "Call &car1.Go()"},
        {"call Car.Spawn 2", "CallStatic Car.Spawn(2)"},
        {"set @Car.speed 9", "Set &car0.speed = 9"},
        {"set @Car#1.name \"Green\"", "Set &car1.name = \"Green\""},
        {"set @Car.speed @Car#1.speed", "Set &car0.speed = 0"},
        {"set @Car.rpm 0.25", "Set &car0.rpm = 0.25"},
        {"set @Car.speed prefs:Absent", "Set &car0.speed = 0"},
        {"set @Car.target @Car#1", "Set &car0.target = \"&car1\""},
        {"set Time.timeScale 0", "SetStatic Time.timeScale = 0"},
        // an item or an axis is written back as the whole field, the rest as it was
        {"set @Car.prices[1] 7", "Set &car0.prices = [100, 7, 400]"},
        {"set @Manager.All_car_Prices[1] @Car.speed", "Set &mgr.All_car_Prices = [100, 3]"},
        {"set @Car#1.target.prices[0] 9", "Set &car0.prices = [9, 250, 400]"},
        {"set @Car.angle.x 20", "Set &car0.angle = [20.0, 210.0, 0.0]"},
        {"set @Car.route[1].y 0.5", "Set &car0.route = [[0.0, 0.0, 0.0], [1.0, 0.5, 3.0]]"},
        {"set @Car.route[0] @Car.route[1]", "Set &car0.route = [[1.0, 2.0, 3.0], [1.0, 2.0, 3.0]]"},
        {"set Manager.Prices[2] 0", "SetStatic Manager.Prices = [1, 2, 0]"},
        {"key W down", "Key W down"},
        {"key \"Left Shift\" up", "Key Left Shift up"},
        {"pad b down", "Pad b down"},
        {"pad dpad_left up", "Pad dpad_left up"},
        {"app pause", "App pause"},
        {"app unfocus", "App unfocus"},
        {"prefs clear", "PrefClear"},
    };
    for (const EffectCase& c : cases) {
        FakeHost fresh;
        AddGarage(fresh);
        auto r = RunText(fresh, c.line + "\n");
        EXPECT_EQ(r.code, kAllPassed) << c.line << "\n" << r.out;
        ASSERT_FALSE(fresh.events.empty()) << c.line;
        EXPECT_EQ(fresh.events.back(), c.event) << c.line;
    }
}

struct PrefCase {
    std::string line;
    std::string key;
    Value stored;
};

TEST_F(EvalTest, PrefsSetConvertsItsValue) {
    const PrefCase cases[] = {
        {"prefs set Total int prefs:Coins", "Total", 50},
        {"prefs set Total int prefs:Absent", "Total", 0},
        {"prefs set Name string prefs:Absent", "Name", ""},
        {"prefs set Vol float prefs:Absent", "Vol", 0.0},
        {"prefs set TotalCoinsGame int @Manager.All_car_Prices[1]", "TotalCoinsGame", 250},
        {"prefs set Revs int @Car.rpm", "Revs", 2500},
        {"prefs set Vol float \"0.75\"", "Vol", 0.75},
        {"prefs set Vol float 1", "Vol", 1.0},
        {"prefs set Label string @Car.speed", "Label", "3"},
        {"prefs set Who string prefs:Player", "Who", "Ann"},
        {"prefs set \"Key With Space\" int \"12\"", "Key With Space", 12},
        {"prefs set Coins int count(@Car)", "Coins", 2},
    };
    for (const PrefCase& c : cases) {
        FakeHost fresh;
        AddGarage(fresh);
        auto r = RunText(fresh, c.line + "\n");
        ASSERT_EQ(r.code, kAllPassed) << c.line << "\n" << r.out;
        Value got = fresh.PrefGet(c.key);
        EXPECT_STREQ(got.KindName(), c.stored.KindName()) << c.line;
        EXPECT_EQ(got.ToString(), c.stored.ToString()) << c.line;
    }
}

// A write inside a field leaves the rest of it, and what was read before, as it was.
TEST_F(EvalTest, AWriteByAxisOrIndexReadsBackAndKeepsTheRest) {
    auto r = RunText(host,
                     "set @Car.angle.y 90\n"
                     "set @Car.angle.z -1.5\n"
                     "set @Car.prices[0] @Car.prices[2]\n"
                     "set @Car.route[1].x 7\n"
                     "expect @Car.angle.x == 12\n"
                     "expect @Car.angle.y == 90\n"
                     "expect @Car.angle.z ~= -1.5\n"
                     "expect @Car.prices[0] == 400\n"
                     "expect @Car.prices[1] == 250\n"
                     "expect @Car.route[1].x == 7\n"
                     "expect @Car.route[1].y == 2\n"
                     "expect @Car.route[0].x == 0\n");
    EXPECT_EQ(r.code, kAllPassed) << r.out;
    EXPECT_EQ(r.out, "8 passed, 0 failed\n");
}

// A later command sees what an earlier one changed.
TEST_F(EvalTest, ValuesAreReadWhenTheCommandRuns) {
    auto r = RunText(host,
                     "prefs set Coins int 7\n"
                     "prefs set Copy int prefs:Coins\n"
                     "set @Car.speed prefs:Copy\n"
                     "expect @Car.speed == 7\n"
                     "prefs clear\n"
                     "expect prefs:Coins == 0\n");
    EXPECT_EQ(r.code, kAllPassed) << r.out;
    EXPECT_EQ(r.out, "2 passed, 0 failed\n");
}

}  // namespace
}  // namespace eng::scenario
