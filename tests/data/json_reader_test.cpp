// The one data reader: what a hostile or slipped file gets back (one line with
// the file, the place and the problem) and that nothing it reads can throw,
// recurse deeply or turn a number into infinity.

#include "engine/data/json_reader.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/log.h"
#include "engine/data/suggest.h"

namespace eng {
namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

std::string Deep(int depth, const std::string& open = "[", const std::string& close = "]") {
    std::string s;
    for (int i = 0; i < depth; ++i)
        s += open;
    s += "1";
    for (int i = 0; i < depth; ++i)
        s += close;
    return s;
}

// A small strict reader of the kind every file format writes with JsonSection.
void ReadWheels(const nlohmann::json& root) {
    JsonSection s(root, "");
    JsonSection w(s.Get("wheels"), "/wheels");
    w.Number("radius", 0.2f, 1.2f);
    w.Int("count", 2, 8, 4);
    w.Bool("steer", false);
    w.String("name", "wheel");
    w.Colour("hub", glm::vec4(1.0f));
    w.Done();
    s.Done();
}

struct BadText {
    const char* name;
    std::string text;
    std::string place;    // what follows "trucks/Jeep_03.json: "
    std::string problem;  // a part of what it must say
};

void PrintTo(const BadText& c, std::ostream* os) {
    *os << c.name;
}

const std::vector<BadText> kBadTexts = {
    {"SyntaxError", "{\"wheels\": {\"radius\": 0.4,, }}", "line 1, column 27", "broken JSON: syntax error"},
    {"Empty", "", "line 1, column 1", "broken JSON"},
    {"NotUtf8", "{\"wheels\": {\"name\": \"\xff\"}}", "line 1, column 22", "broken JSON"},
    {"NumberOverflow", "{\"wheels\": {\"radius\": 1e999}}", "/wheels/radius",
     "number out of range: 1e999 (line 1, column 23)"},
    {"NegativeOverflowInAList", "{\"wheels\": {\"hub\": [0, -1e999]}}", "/wheels/hub/1",
     "number out of range"},
    {"ArrayTooDeep", "{\"wheels\": " + Deep(100000) + "}", "/wheels/0/0/0", "nested deeper than 64 levels"},
    {"ObjectsTooDeep", Deep(50000, "{\"a\": ", "}"), "/a/a/a/a", "nested deeper than 64 levels"},
    {"WrongType", R"({"wheels": {"radius": "big"}})", "/wheels/radius",
     "expected a number in 0.2 .. 1.2, got a string \"big\""},
    {"OutOfRange", R"({"wheels": {"radius": 3}})", "/wheels/radius", "expected a number in 0.2 .. 1.2"},
    {"FloatBeyondAFloat", R"({"wheels": {"radius": 1e300}})", "/wheels/radius", "expected a number"},
    {"IntGivenFraction", R"({"wheels": {"radius": 0.4, "count": 2.5}})", "/wheels/count",
     "expected a whole number in 2 .. 8"},
    {"IntBeyond64Bits", R"({"wheels": {"radius": 0.4, "count": 18446744073709551615}})", "/wheels/count",
     "expected a whole number"},
    {"IntBeyondAnyInt", R"({"wheels": {"radius": 0.4, "count": 1844674407370955161500}})", "/wheels/count",
     "expected a whole number"},
    {"EmptyString", R"({"wheels": {"radius": 0.4, "name": ""}})", "/wheels/name", "non-empty string"},
    {"ColourChannel", R"({"wheels": {"radius": 0.4, "hub": [1, 2, 0]}})", "/wheels/hub/1", "0..1 channels"},
    {"Missing", R"({"wheels": {}})", "/wheels/radius", "missing"},
    {"NotAnObject", R"({"wheels": [1]})", "/wheels", "expected an object, got a list of 1"},
    {"UnknownKeyNamesTheClosest", R"({"wheels": {"radius": 0.4, "raduis": 1}})", "/wheels/raduis",
     "unknown key (did you mean 'radius'?)"},
    {"UnknownKeyFarFromAny", R"({"wheels": {"radius": 0.4}, "colour": 1})", "/colour", "unknown key"},
    {"KeyWithSlashAndNewline", "{\"wheels\": {\"radius\": 0.4, \"a/b\\nc\": 1}}", "/wheels/a~1b\\nc",
     "unknown key"},
};

class JsonRefused : public ::testing::TestWithParam<BadText> {};

TEST_P(JsonRefused, WithOneLineNamingFilePlaceAndProblem) {
    const std::string file = "trucks/Jeep_03.json";
    nlohmann::json root;
    std::string error;
    const bool parsed = ParseJson(GetParam().text, file, root, error);
    if (parsed) {
        EXPECT_FALSE(ReadStrict(root, file, error, ReadWheels));
    }
    EXPECT_THAT(error, StartsWith(file + ": " + GetParam().place));
    EXPECT_THAT(error, HasSubstr(GetParam().problem));
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
}

INSTANTIATE_TEST_SUITE_P(Json, JsonRefused, ::testing::ValuesIn(kBadTexts),
                         [](const ::testing::TestParamInfo<BadText>& p) {
                             return std::string(p.param.name);
                         });

TEST(JsonReader, AGoodFileReadsAndKeepsEveryValue) {
    nlohmann::json root;
    std::string error;
    ASSERT_TRUE(
        ParseJson(R"({"wheels": {"radius": 0.4, "count": 6, "hub": [0, 0.5, 1]}, "big": 18446744073709551615,
                           "deep": )" +
                      Deep(60) + "}",
                  "f.json", root, error))
        << error;
    EXPECT_EQ(root["big"].get<uint64_t>(), 18446744073709551615u);
    root.erase("big");
    root.erase("deep");
    EXPECT_TRUE(ReadStrict(root, "f.json", error, ReadWheels)) << error;
}

// A key given twice in one object: the later value is read and a warning names
// both lines. Keys repeated in different objects, or as string values, are not
// duplicates; a file that repeats a key endlessly names only the first few.
TEST(JsonReader, KeysGivenTwiceAreWarnedOfWithBothLines) {
    log::Capture cap;
    nlohmann::json root;
    std::string error;
    ASSERT_TRUE(
        ParseJson("{\"window\": {\"width\": 1,\n \"height\": 2,\n\n \"width\": 3},\n"
                  " \"list\": [{\"width\": 1}, {\"width\": 2, \"name\": \"width\"}],\n"
                  " \"a\\\"b\": 1, \"a\\\"b\": 2}",
                  "s.json", root, error))
        << error;
    EXPECT_EQ(root["window"]["width"], 3);
    ASSERT_EQ(cap.entries().size(), 2u);
    EXPECT_EQ(cap.entries()[0].level, log::Level::Warning);
    EXPECT_EQ(
        cap.entries()[0].text,
        "s.json: /window/width: the key is given twice, on line 1 and on line 4; the later value is used");
    EXPECT_EQ(cap.entries()[1].text,
              "s.json: /a\"b: the key is given twice, on line 6 and on line 6; the later value is used");

    cap.Clear();
    std::string many = "{";
    for (int i = 0; i < 1000; ++i)
        many += "\"k\": " + std::to_string(i) + ", ";
    ASSERT_TRUE(ParseJson(many + "\"end\": 0}", "m.json", root, error)) << error;
    EXPECT_EQ(root["k"], 999);
    ASSERT_EQ(cap.entries().size(), 4u);
    EXPECT_EQ(cap.entries()[3].text, "m.json: /: 996 more keys given twice");
}

TEST(JsonReader, FilesOverTheSizeLimitAreRefusedUnread) {
    const auto dir = std::filesystem::path(::testing::TempDir()) / "json_reader_size";
    std::filesystem::create_directories(dir);
    const std::string big = (dir / "big.json").string();
    {
        std::ofstream out(big);
        out << "[1]";
    }
    std::filesystem::resize_file(big, (size_t{16} << 20) + 1);  // sparse: nothing is written
    std::string text, error;
    EXPECT_FALSE(ReadDataFile(big, text, error));
    EXPECT_EQ(error, big + ": /: larger than 16 MB; refused");
    EXPECT_TRUE(text.empty());

    nlohmann::json root;
    EXPECT_FALSE(ParseJson(std::string(2048, ' ') + "1", "t.json", root, error, {.maxBytes = 1024}));
    EXPECT_EQ(error, "t.json: /: larger than 1024 bytes; refused");

    EXPECT_FALSE(ReadDataFile((dir / "none.json").string(), text, error));
    EXPECT_THAT(error, HasSubstr("none.json: /: cannot be read (no such file)"));
    EXPECT_FALSE(ReadDataFile(dir.string(), text, error));
    EXPECT_THAT(error, HasSubstr("not a regular file"));
    std::filesystem::remove_all(dir);
}

TEST(Suggest, NamesOnlyCloseNames) {
    const std::vector<std::string> names = {"radius", "wheelbase", "maxMotorTorque"};
    EXPECT_EQ(Closest("raduis", names), "radius");
    EXPECT_EQ(Closest("WHEELBASE", names), "wheelbase");
    EXPECT_EQ(Closest("maxMotorTorq", names), "maxMotorTorque");
    EXPECT_EQ(Closest("colour", names), "");
    EXPECT_EQ(Closest(std::string(100000, 'r'), names), "");  // a hostile key costs nothing
    EXPECT_EQ(DidYouMean("raduis", names), " (did you mean 'radius'?)");
    EXPECT_EQ(DidYouMean("x", names), "");
}

}  // namespace
}  // namespace eng
