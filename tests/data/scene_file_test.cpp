// Scene files: what a good file builds into, how a bad one is refused (one
// line naming the file, the place and the problem), and that a refused load
// leaves the running scene alone.

#include "engine/data/scene_file.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <thread>

#include "engine/data/scene_build.h"
#include "tests/support/world_fixture.h"

namespace eng::test {
namespace {

using ::testing::HasSubstr;

// One refused input and what its message must contain. `place` and `problem` are looked for
// separately as substrings, so a row fixes the key parts of the line and not its full wording.
struct BadFile {
    const char* name;
    std::string text;
    std::string place;    // where the line must point
    std::string problem;  // a key word of what it must say
};

// GoogleTest finds this overload by argument-dependent lookup and prints the row's short name
// instead of its raw contents, which matters because one row carries more than 16 MB of text.
void PrintTo(const BadFile& c, std::ostream* os) {
    *os << c.name;
}

// Builds a chain of single children from the inside out: the innermost object has no "children",
// and each pass wraps the string so far in one more parent. Nested(0) is one object in the list;
// Nested(70) is 71 objects deep, past the 64 levels that the depth message names.
std::string Nested(int depth) {
    std::string s = R"({"name": "n"})";
    for (int i = 0; i < depth; ++i)
        s = R"({"name": "n", "children": [)" + s + "]}";
    return R"({"objects": [)" + s + "]}";
}

// One object A holding one component; `component` is its JSON body.
std::string WithComponent(const std::string& component) {
    // The body is pasted in verbatim, so it must be a complete JSON object. The component under
    // test sits at /objects/0/components/0. B exists to be a valid path that holds a Marker but no
    // Recorder, which the rows with a wrong reference or binding target rely on.
    return R"({"objects": [{"name": "A", "components": [)" + component + R"(]},
                           {"name": "B", "components": [{"type": "Marker"}]}]})";
}

// Ends in a slash so that a row only adds the field, as in kAt + "weights/1". It fits rows whose
// component is a registered Recorder; rows with an unknown or absent type spell out a place
// without the type name. It must stay above the table, which reads it during static initialisation
// in order of definition.
const std::string kAt = "/objects/0 ('A')/components/0 (Recorder)/";

const std::vector<BadFile> kBadFiles = {
    {"BrokenJson", "{\"objects\": [\n  {\"name\": \"A\",, }\n]}", "line 2, column 16", "broken JSON"},
    {"TruncatedJson", "{\"objects\": [", "line 1, column 14", "broken JSON"},
    {"EmptyText", "", "line 1, column 1", "broken JSON"},
    {"NumberTooBig", "{\"objects\": [\n {\"name\": \"A\", \"layer\": 1e400}]}", "line 2, column 25",
     "number out of range: 1e400"},
    {"RootNotAnObject", "[]", "/:", "JSON object"},
    {"UnknownTopLevelKey", R"({"objects": [], "lights": []})", "/lights", "unknown key"},
    {"NoObjectList", R"({"objects": {}})", "/objects", "missing list"},
    {"ObjectNotAnObject", R"({"objects": [3]})", "/objects/0", "expected an object"},
    {"ObjectWithoutName", R"({"objects": [{"tag": "x"}]})", "/objects/0/name", "name"},
    {"NameWithSlash", R"({"objects": [{"name": "a/b"}]})", "/objects/0/name", "'/'"},
    {"UnknownObjectKey", R"({"objects": [{"name": "A", "colour": 1}]})", "/objects/0/colour",
     "unknown object key"},
    {"MisspeltObjectKey", R"({"objects": [{"name": "A", "postion": [0, 0, 0]}]})", "/objects/0/postion",
     "unknown object key (did you mean 'position'?)"},
    {"FileTooBig", R"({"objects": [{"name": ")" + std::string(size_t{16} << 20, 'A') + R"("}]})",
     "/:", "larger than 16 MB"},
    {"PositionBeyondAFloat", R"({"objects": [{"name": "A", "position": [1e300, 0, 0]}]})",
     "/objects/0 ('A')/position", "[x, y, z]"},
    {"LayerOutOfRange", R"({"objects": [{"name": "A", "layer": 32}]})", "/objects/0 ('A')/layer", "0..31"},
    {"ActiveNotBool", R"({"objects": [{"name": "A", "active": "yes"}]})", "/objects/0 ('A')/active",
     "a bool"},
    {"PositionWithTwoNumbers", R"({"objects": [{"name": "A", "position": [1, 2]}]})",
     "/objects/0 ('A')/position", "[x, y, z]"},
    {"ChildrenNotAList", R"({"objects": [{"name": "A", "children": {}}]})", "/objects/0 ('A')/children",
     "expected a list"},
    {"BadChildNamesItsPath", R"({"objects": [{"name": "A", "children": [{"name": "B", "tag": 1}]}]})",
     "/objects/0/children/0 ('A/B')/tag", "a string"},
    {"NestedTooDeep", Nested(70), "/children/0", "nested deeper"},
    {"DeeplyNestedValue",
     R"({"objects": [{"name": "A", "tag": )" + std::string(30000, '[') + std::string(30000, ']') + "}]}",
     "/objects/0/tag/0/0/0", "nested deeper than 64 levels"},

    {"UnknownComponentType", WithComponent(R"({"type": "Recordr"})"), "/objects/0 ('A')/components/0/type",
     "'Recordr' is not registered (did you mean 'Recorder'?)"},
    {"ComponentWithoutType", WithComponent(R"({"count": 1})"), "/objects/0 ('A')/components/0/type", "type"},
    {"EnabledNotBool", WithComponent(R"({"type": "Recorder", "enabled": 0})"), kAt + "enabled", "a bool"},
    {"UnknownField", WithComponent(R"({"type": "Recorder", "cont": 1})"), kAt + "cont",
     "no field 'cont' (did you mean 'count'?)"},
    {"IntGivenString", WithComponent(R"({"type": "Recorder", "count": "three"})"), kAt + "count",
     "32-bit int"},
    {"IntGivenFraction", WithComponent(R"({"type": "Recorder", "count": 1.5})"), kAt + "count", "32-bit int"},
    {"IntBeyond32Bits", WithComponent(R"({"type": "Recorder", "count": 4294967296})"), kAt + "count",
     "32-bit int"},
    {"IntBeyond64Bits", WithComponent(R"({"type": "Recorder", "count": 18446744073709551615})"),
     kAt + "count", "32-bit int"},
    {"FloatGivenString", WithComponent(R"({"type": "Recorder", "speed": "fast"})"), kAt + "speed",
     "a number"},
    {"FloatBeyondAFloat", WithComponent(R"({"type": "Recorder", "speed": -1e39})"), kAt + "speed",
     "a number that fits a float"},
    {"ArgumentBeyond32Bits",
     WithComponent(R"({"type": "Recorder", "onPing": [{"object": ".", "component": "Recorder",
                   "operation": "Add", "args": [4294967296]}]})"),
     kAt + "onPing/0/args", "fit 32 bits"},
    {"BoolGivenNumber", WithComponent(R"({"type": "Recorder", "armed": 1})"), kAt + "armed", "a bool"},
    {"StringGivenNumber", WithComponent(R"({"type": "Recorder", "label": 7})"), kAt + "label", "a string"},
    {"ColorWithTwoNumbers", WithComponent(R"({"type": "Recorder", "tint": [1, 0]})"), kAt + "tint",
     "[r, g, b]"},
    {"ListElementOfWrongType", WithComponent(R"({"type": "Recorder", "weights": [1, "x"]})"),
     kAt + "weights/1", "a number"},
    {"ReferenceNotAPath", WithComponent(R"({"type": "Recorder", "target": 3})"), kAt + "target",
     "a path to an object"},
    {"DanglingReference", WithComponent(R"({"type": "Recorder", "target": "A/Nowhere"})"), kAt + "target",
     "no object at path \"A/Nowhere\""},
    {"ReferenceToObjectWithoutTheComponent", WithComponent(R"({"type": "Recorder", "peer": "B"})"),
     kAt + "peer", "'B' has no Recorder component"},
    {"BindingsNotAList", WithComponent(R"({"type": "Recorder", "onPing": {}})"), kAt + "onPing", "a list"},
    {"BindingWithUnknownKey",
     WithComponent(R"({"type": "Recorder", "onPing": [{"object": ".", "component": "Recorder",
                   "operation": "Ping", "when": 1}]})"),
     kAt + "onPing/0/when", "unknown binding key"},
    {"BindingToUnknownOperation",
     WithComponent(R"({"type": "Recorder", "onPing": [{"object": ".", "component": "Recorder",
                   "operation": "Pnig"}]})"),
     kAt + "onPing/0/operation", "no operation 'Pnig'"},
    {"BindingWithWrongArgumentCount",
     WithComponent(R"({"type": "Recorder", "onPing": [{"object": ".", "component": "Recorder",
                   "operation": "Add"}]})"),
     kAt + "onPing/0/args", "takes 1 argument"},
    {"BindingToMissingObject",
     WithComponent(R"({"type": "Recorder", "onPing": [{"object": "Gone", "component": "Recorder",
                   "operation": "Ping"}]})"),
     kAt + "onPing/0/object", "no object at path \"Gone\""},
    {"BindingToObjectWithoutTheComponent",
     WithComponent(R"({"type": "Recorder", "onPing": [{"object": "B", "component": "Recorder",
                   "operation": "Ping"}]})"),
     kAt + "onPing/0/object", "'B' has no Recorder component"},
    // Names come from the file: a control character in one must not split the line.
    {"KeyWithNewline", R"({"objects": [{"name": "A", "bad\nkey": 1}]})", "/objects/0/bad\\nkey",
     "unknown object key"},
};

// Gives each row its own registry, filled before the parse because component types, fields and
// operations are checked against what is registered.
class SceneFileRefused : public ::testing::TestWithParam<BadFile> {
  protected:
    SceneFileRefused() { RegisterTestTypes(registry); }
    Registry registry;
};

// Runs once per row of the table and checks the shape of the message as well as its content.
TEST_P(SceneFileRefused, WithOneLineNamingFilePlaceAndProblem) {
    SceneDesc desc;
    std::string error;
    // The text comes from memory; "levels/bad.json" is only the name the message has to begin
    // with.
    ASSERT_FALSE(ParseSceneFile(GetParam().text, "levels/bad.json", registry, desc, error));
    EXPECT_THAT(error, ::testing::StartsWith("levels/bad.json: "));
    EXPECT_THAT(error, HasSubstr(GetParam().place));
    EXPECT_THAT(error, HasSubstr(GetParam().problem));
    // The KeyWithNewline row depends on this: its key holds a real newline once the JSON is
    // decoded, and the message must show it as a backslash and an n.
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    // A refusal must not hand back a half-filled description, even when the fault lies deep inside
    // an object that began well.
    EXPECT_TRUE(desc.roots.empty());
}

INSTANTIATE_TEST_SUITE_P(SceneFile, SceneFileRefused, ::testing::ValuesIn(kBadFiles),
                         [](const ::testing::TestParamInfo<BadFile>& p) {
                             // The row name becomes the end of the test name, so names must be
                             // unique and hold only letters, digits and underscores.
                             return std::string(p.param.name);
                         });

TEST(SceneFile, GoodFileBuildsObjectsWithFieldsAndReferences) {
    // Declared before the world, so it is destroyed after it and the pointer given to
    // SetReflection stays valid for the world's whole life.
    Registry registry;
    RegisterTestTypes(registry);
    // References may point forwards, at the object itself (".") or with a leading '/'.
    const std::string text = R"({"objects": [
      {"name": "Car", "tag": "Player", "layer": 8, "position": [1, 2, 3], "rotation": [0, 90, 0],
       "scale": [2, 2, 2],
       "components": [{"type": "Recorder", "label": "car", "count": -7, "speed": 2.5, "armed": true,
                       "offset": [0, 1, 0], "tint": [1, 0, 0], "target": "Car/Wheel", "peer": "/Car/Wheel",
                       "weights": [1, 0.5], "onPing": [{"object": "Car/Wheel", "component": "Recorder",
                                                        "operation": "Add", "args": [4]}]},
                      {"type": "Marker", "enabled": false, "value": 3}],
       "children": [{"name": "Wheel", "active": false,
                     "components": [{"type": "Recorder", "target": ".", "peer": null}]}]}
    ]})";
    SceneDesc desc;
    std::string error;
    ASSERT_TRUE(ParseSceneFile(text, "car.json", registry, desc, error)) << error;
    // Children are counted too: Car and Wheel make 2, though the file has a single root.
    EXPECT_EQ(desc.objectCount, 2u);

    World world;
    world.SetReflection(&registry);
    // Made before the build so that a warning raised while fields are set or references are
    // resolved is caught; a good file must log nothing.
    log::Capture capture;
    auto roots = BuildScene(world, registry, desc);
    EXPECT_TRUE(capture.entries().empty()) << capture.entries()[0].text;
    // An ASSERT, because the next line indexes the list; the same goes for the child count below.
    ASSERT_EQ(roots.size(), 1u);
    GameObject& car = *roots[0];
    ASSERT_EQ(car.childCount(), 1u);
    GameObject& wheel = *car.GetChild(0);
    EXPECT_EQ(car.tag(), "Player");
    EXPECT_EQ(car.layer, 8);
    EXPECT_EQ(car.transform().localPosition, glm::vec3(1, 2, 3));
    EXPECT_EQ(car.transform().localScale, glm::vec3(2, 2, 2));
    EXPECT_NEAR(car.transform().localEulerAngles().y, 90.0f, 1e-3f);
    // Wheel is inactive, yet the references to it below must still resolve.
    EXPECT_FALSE(wheel.activeSelf());

    auto* r = car.GetComponent<Recorder>();
    auto* marker = car.GetComponent<Marker>();
    auto* w = wheel.GetComponent<Recorder>();
    ASSERT_TRUE(r && marker && w);
    EXPECT_EQ(r->label, "car");
    EXPECT_EQ(r->count, -7);
    EXPECT_EQ(r->speed, 2.5f);
    EXPECT_TRUE(r->armed);
    EXPECT_EQ(r->offset, glm::vec3(0, 1, 0));
    // The file gives three numbers for the colour; the alpha is filled in as 1.
    EXPECT_EQ(r->tint, glm::vec4(1, 0, 0, 1));
    // The same path style serves two kinds of reference: `target` yields the object itself, `peer`
    // the Recorder on that object. "Car/Wheel" and "/Car/Wheel" lead to the same place.
    EXPECT_EQ(r->target.get(), &wheel);
    EXPECT_EQ(r->peer.get(), w);
    EXPECT_THAT(r->weights, ::testing::ElementsAre(1.0f, 0.5f));
    ASSERT_EQ(r->onPing.size(), 1u);
    EXPECT_EQ(r->onPing[0].object.get(), &wheel);
    EXPECT_EQ(r->onPing[0].operation, "Add");
    ASSERT_EQ(r->onPing[0].args.size(), 1u);
    EXPECT_EQ(r->onPing[0].args[0].AsInt(), 4);
    EXPECT_FALSE(marker->enabled());
    EXPECT_EQ(marker->value, 3);
    // "." means the object holding the component, here Wheel, and not the root of the file.
    EXPECT_EQ(w->target.get(), &wheel);
    // An explicit null is a legal empty reference, unlike the number 3, which the table above
    // expects to be refused.
    EXPECT_EQ(w->peer, nullptr);
    for (auto& root : roots)
        world.Spawn(root);  // the world frees what it holds
}

// A refused load, whichever way it was asked for, logs one line and leaves the
// running scene as it was.
struct RefusedLoad {
    const char* name;
    const char* scene;
    // Starts the load by one of the entry points and checks what that entry point itself reports,
    // so the test body can stay the same for them all.
    std::function<void(World&, const std::string&)> load;
    std::string says;
};

// Prints the row name in place of the raw bytes of a struct that holds a std::function.
void PrintTo(const RefusedLoad& c, std::ostream* os) {
    *os << c.name;
}

// The first three rows ask for the same faulty scene in different ways; the last asks for a name
// that was not added to the catalog, so its message differs.
const std::vector<RefusedLoad> kRefusedLoads = {
    {"AtEndOfFrame", "Bad", [](World& w, const std::string& s) { w.LoadScene(s); }, "generated scene 'Bad'"},
    {"Now", "Bad", [](World& w, const std::string& s) { EXPECT_FALSE(w.LoadSceneNow(s)); },
     "generated scene 'Bad'"},
    {"Async", "Bad",
     [](World& w, const std::string& s) {
         // The operation must already be finished and marked failed when it is returned, before
         // another frame has run.
         auto op = w.LoadSceneAsync(s);
         EXPECT_TRUE(op->isDone);
         EXPECT_TRUE(op->failed);
     },
     "generated scene 'Bad'"},
    {"UnknownScene", "Nope", [](World& w, const std::string& s) { w.LoadScene(s); },
     "'Nope' is not in the build"},
};

// WorldTest already brings in the GoogleTest base class, so only the parameter interface is added;
// TestWithParam would bring in a second copy of that base.
class SceneLoadRefused : public WorldTest, public ::testing::WithParamInterface<RefusedLoad> {};

// Gets "Good" running, tries the refused load, then looks for traces of it in the log, the world
// and the recorded events.
TEST_P(SceneLoadRefused, KeepsCurrentSceneAndLogsOneLine) {
    AddScene("Good", R"({"objects": [{"name": "G", "components": [{"type": "Recorder"}]}]})");
    // Well-formed JSON that fails on a field's type: "many" is not an int.
    AddScene("Bad", R"({"objects": [{"name": "X", "components": [{"type": "Recorder", "count": "many"}]}]})");
    Load("Good");
    Frames(1);
    // Drops the events recorded so far, so that the final check sees only what happened after the
    // refused load was asked for.
    Take();
    log::Capture capture;
    GetParam().load(world, GetParam().scene);
    // A load put off to the end of the frame is dealt with in the first frame; the second shows
    // that the old scene goes on running afterwards.
    Frames(2);

    ASSERT_EQ(capture.entries().size(), 1u);
    EXPECT_EQ(capture.entries()[0].level, log::Level::Error);
    EXPECT_THAT(capture.entries()[0].text, HasSubstr(GetParam().says));
    EXPECT_EQ(world.activeSceneName(), "Good");
    // Only the load of "Good" counts; a refused one must not raise the number.
    EXPECT_EQ(world.sceneLoadCount(), 1u);
    EXPECT_NE(world.Find("G"), nullptr);
    EXPECT_EQ(world.FindByPath("X"), nullptr);
    // Two frames give exactly two updates of G. An Awake would mean something new was built, an
    // OnDestroy that the old scene was torn down.
    EXPECT_THAT(Take({"Awake", "Update", "OnDestroy"}), ::testing::ElementsAre("G.Update", "G.Update"));
}

INSTANTIATE_TEST_SUITE_P(World, SceneLoadRefused, ::testing::ValuesIn(kRefusedLoads),
                         [](const ::testing::TestParamInfo<RefusedLoad>& p) {
                             return std::string(p.param.name);
                         });

// The first scene of a start is read and checked on a worker while the window
// opens; the load then takes that work, and what it logged, as its own.
TEST_F(WorldTest, SceneReadAheadIsTakenByItsLoadWithItsLinesAndRefusedAlike) {
    const std::thread::id mainThread = std::this_thread::get_id();
    // Atomic because the generator below may run on a worker thread while the test reads the
    // counts on this one.
    std::atomic<int> reads{0}, offMain{0};
    std::promise<void> read;
    catalog.AddGenerated("Good", [&](const std::string&) {
        ++reads;
        if (std::this_thread::get_id() != mainThread) ++offMain;
        log::Warning("good: an old field");
        // Comes after the warning is logged, so whoever waits on the promise knows the line is
        // already written. The guard is needed because the generator runs again later and a second
        // set_value would throw.
        if (reads == 1) read.set_value();
        return std::string(
            R"({"objects": [{"name": "G", "components": [{"type": "Recorder", "count": 2}]}]})");
    });
    AddScene("Bad", R"({"objects": [{"name": "X", "components": [{"type": "Recorder", "count": "many"}]}]})");

    catalog.ParseAhead("Good");
    read.get_future().wait();
    {
        log::Capture capture;  // made after the worker wrote its line: only a held line reaches it
        Load("Good");
        // Exactly one: the line held back from the worker must be neither lost nor repeated.
        EXPECT_EQ(capture.Count("good: an old field"), 1u);
    }
    // Still 1 after the load, so the load used the worker's result instead of running the
    // generator again.
    EXPECT_EQ(reads, 1);
    EXPECT_EQ(offMain, 1);
    EXPECT_EQ(Rec("G").count, 2);

    // A broken scene read ahead is refused with the very line a plain load gives.
    for (const bool ahead : {true, false}) {
        SCOPED_TRACE(ahead ? "read ahead" : "plain");
        // No wait here, unlike above: the load must give the same result whether or not the worker
        // has finished.
        if (ahead) catalog.ParseAhead("Bad");
        log::Capture capture;
        EXPECT_FALSE(world.LoadSceneNow("Bad"));
        // Reading ahead must not add a second line, one from the worker and one from the load.
        ASSERT_EQ(capture.entries().size(), 1u);
        EXPECT_THAT(capture.entries()[0].text, HasSubstr("generated scene 'Bad'"));
        EXPECT_EQ(world.activeSceneName(), "Good");
    }

    // Read ahead for another scene than the one loaded: dropped, and read again when wanted.
    catalog.ParseAhead("Good");
    // Asks for a different scene while "Good" is held, which makes the held work useless.
    EXPECT_FALSE(world.LoadSceneNow("Bad"));
    Load("Good");
    // One read for the first load, one for the read-ahead that was dropped, and one for the load
    // just above: 3. Only the first two ran on a worker, hence 2 off the main thread.
    EXPECT_EQ(reads, 3);
    EXPECT_EQ(offMain, 2);
}

}  // namespace
}  // namespace eng::test
