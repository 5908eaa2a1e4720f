// Level and truck files through the one data reader: each kind of bad input,
// made from a shipped file by one edit, is refused with one line naming the
// file and the place, and never throws or recurses deeply.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/data/scene_catalog.h"
#include "game/content/truck_data.h"
#include "game/level/build/level_data.h"
#include "tests/game/truck_world.h"

namespace {

enum class Reader { Truck, Level };

struct BadFile {
    const char* name;
    Reader reader;
    std::string from, to;  // the edit made to the shipped file
    std::string expected;  // how the error line starts, after the file's name
};

void PrintTo(const BadFile& c, std::ostream* os) {
    *os << c.name;
}

std::string Deep(size_t depth) {
    return std::string(depth, '[') + std::string(depth, ']');
}

const std::string kHuge(size_t{16} << 20, 'x');

const std::vector<BadFile> kBadFiles = {
    {"TruckSyntaxError", Reader::Truck, "\"id\": 0,", "\"id\": 0,,",
     "line 4, column 11: broken JSON: syntax error"},
    {"TruckWrongType", Reader::Truck, "\"mass\": 1400", "\"mass\": \"heavy\"",
     "/mass: expected a number in 200 .. 20000, got a string \"heavy\""},
    {"TruckUnknownKey", Reader::Truck, "\"levelBonus\": 0", "\"levelBonus\": 0, \"levelbonus\": 1",
     "/levelbonus: unknown key (did you mean 'levelBonus'?)"},
    {"TruckNestedTooDeep", Reader::Truck, "\"axles\": [", "\"axles\": [" + Deep(100000) + ",",
     "/wheels/axles/0/0/0"},
    {"TruckTooBig", Reader::Truck, "\"Scout\"", "\"" + kHuge + "\"", "/: larger than 16 MB; refused"},
    {"TruckNumberOverflow", Reader::Truck, "\"radius\": 0.4", "\"radius\": 1e999",
     "/wheels/radius: number out of range: 1e999"},
    {"TruckIntBeyond64Bits", Reader::Truck, "\"price\": 0", "\"price\": 184467440737095516150",
     "/price: expected a whole number in 0 .. 100000000"},
    {"TruckChannelOutOfRange", Reader::Truck, "[0.8, 0.16, 0.12]", "[0.8, 1.16, 0.12]",
     "/colors/palette/0/1: expected a colour"},

    {"LevelSyntaxError", Reader::Level, "\"spawn\": 6,", "\"spawn\": 6", "line 8, column 9: broken JSON"},
    {"LevelWrongType", Reader::Level, "\"roadWidth\": 12.0", "\"roadWidth\": \"wide\"",
     "/roadWidth: expected a number in -100000 .. 1000, got a string \"wide\""},
    {"LevelUnknownKey", Reader::Level, "\"spawn\": 6", "\"spwan\": 6",
     "/spwan: unknown key (did you mean 'spawn'?)"},
    {"LevelNestedTooDeep", Reader::Level, "\"route\": [", "\"route\": [" + Deep(100000) + ",",
     "/route/0/0/0"},
    {"LevelTooBig", Reader::Level, "\"Meadow\"", "\"" + kHuge + "\"", "/: larger than 16 MB; refused"},
    {"LevelNumberOverflow", Reader::Level, "[0, 160]", "[0, 1e999]",
     "/route/1/1: number out of range: 1e999"},
    {"LevelMarginBeyondTheWorld", Reader::Level, "\"margin\": 45", "\"margin\": 1e30",
     "/terrain/margin: expected a number in -100000 .. 1000"},
    {"LevelCountdownBeyond32Bits", Reader::Level, "\"finish\": 140",
     "\"finish\": 140, \"countdown\": 4294967341", "/countdown: expected a whole number"},
};

class DataFileRefused : public ::testing::TestWithParam<BadFile> {};

TEST_P(DataFileRefused, WithOneLineNamingFileAndPlace) {
    const BadFile& c = GetParam();
    const bool truck = c.reader == Reader::Truck;
    const std::string file = truck ? "trucks/Jeep_03.json" : "levels/level_01.json";
    std::string text;
    ASSERT_TRUE(eng::ReadTextFile(truck_test::AssetsDir() + "/" + file, text));
    const size_t at = text.find(c.from);
    ASSERT_NE(at, std::string::npos) << c.from;
    text.replace(at, c.from.size(), c.to);

    std::string error;
    if (truck) {
        TruckData t;
        EXPECT_FALSE(ParseTruck(text, file, t, error));
    } else {
        LevelData level;
        std::vector<std::string> errors;
        EXPECT_FALSE(ParseLevel(text, file, level, errors));
        ASSERT_EQ(errors.size(), 1u);
        error = errors[0];
    }
    EXPECT_EQ(error.rfind(file + ": " + c.expected, 0), 0u) << error.substr(0, 300);
    EXPECT_EQ(error.find('\n'), std::string::npos);
    EXPECT_LT(error.size(), 700u);
}

INSTANTIATE_TEST_SUITE_P(Reader, DataFileRefused, ::testing::ValuesIn(kBadFiles),
                         [](const ::testing::TestParamInfo<BadFile>& p) {
                             return std::string(p.param.name);
                         });

}  // namespace
