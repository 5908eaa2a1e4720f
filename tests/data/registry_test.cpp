// The component registry as scripts and bindings use it: fields, statics and
// operations by name, with the messages a mistyped name or a wrong call gets.

#include "engine/data/registry.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/data/scene_file.h"
#include "engine/ui/widgets.h"
#include "tests/support/world_fixture.h"

namespace eng::test {
namespace {

using ::testing::HasSubstr;

class RegistryTest : public WorldTest {
  protected:
    RegistryTest() {
        AddScene("S", R"({"objects": [
          {"name": "A", "components": [{"type": "Recorder"}]},
          {"name": "B", "components": [{"type": "Marker"}]}]})");
        Load("S");
    }
};

struct FieldCase {
    const char* field;
    Value value;
    std::string result;  // what the field reads back, or a key word of the error
    bool ok;
};

TEST_F(RegistryTest, SetFieldConvertsOrRefusesAndGetFieldReadsBack) {
    const FieldCase cases[] = {
        {"count", Value(5), "5", true},
        {"count", Value(2.9), "2", true},  // truncates like a cast
        {"count", Value(true), "1", true},
        {"count", Value("5"), "Recorder.count expects an int, got \"5\"", false},
        {"speed", Value(3), "3.0", true},
        {"armed", Value(1), "true", true},
        {"label", Value("hi"), "\"hi\"", true},
        {"label", Value(7), "expects a string", false},
        {"offset", Value(Value::List{1, 2, 3}), "[1.0, 2.0, 3.0]", true},
        {"offset", Value(Value::List{1, 2}), "expects [x, y, z]", false},
        {"offset", Value(Value::List{1, "y", 3}), "expects [x, y, z]", false},
        {"tint", Value(Value::List{1, 0, 0}), "[1.0, 0.0, 0.0, 1.0]", true},  // alpha defaults to opaque
        {"weights", Value(Value::List{0.5, 2}), "[0.5, 2.0]", true},
        {"weights", Value(Value::List{0.5, "x"}), "[1] expects a float", false},
        {"peer", Value(), "null", true},
        {"onPing", Value(Value::List{}), "scene files only", false},
        {"cont", Value(1), "has no field 'cont' (did you mean 'count'?)", false},
        {"zzzzzz", Value(1), "has no field 'zzzzzz'", false},
    };
    Recorder& r = Rec("A");
    for (const FieldCase& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " = " + c.value.ToString());
        std::string error;
        ASSERT_EQ(registry.SetField(r, c.field, c.value, error), c.ok) << error;
        if (!c.ok) {
            EXPECT_THAT(error, HasSubstr(c.result));
            continue;
        }
        Value read;
        ASSERT_TRUE(registry.GetField(r, c.field, read, error)) << error;
        EXPECT_EQ(read.ToString(), c.result);
    }
    std::string error;
    Value read;
    EXPECT_FALSE(registry.GetField(r, "zzzzzz", read, error));
    EXPECT_THAT(error, ::testing::Not(HasSubstr("did you mean")));
}

TEST_F(RegistryTest, ReferenceFieldsTakeObjectsOrComponentsOfTheirType) {
    Recorder& r = Rec("A");
    ObjectRef b = Obj("B").shared_from_this();
    std::string error;

    ASSERT_TRUE(registry.SetField(r, "target", Value(b), error)) << error;
    EXPECT_EQ(r.target, b);
    ASSERT_TRUE(registry.SetField(r, "target", Value(b->components()[0]), error))
        << error;  // a component's object
    EXPECT_EQ(r.target, b);

    ASSERT_TRUE(registry.SetField(r, "peer", Value(Obj("A").shared_from_this()), error)) << error;
    EXPECT_EQ(r.peer.get(), &r);
    EXPECT_FALSE(registry.SetField(r, "peer", Value(b), error));  // B has no Recorder
    EXPECT_THAT(error, HasSubstr("Recorder.peer expects a component"));
    EXPECT_EQ(r.peer.get(), &r);  // a refused write leaves the field alone
}

TEST_F(RegistryTest, StaticsAreReadAndWrittenByTypeName) {
    std::string error;
    Value v;
    ASSERT_TRUE(registry.SetStatic("Recorder", "resets", Value(4), error)) << error;
    EXPECT_EQ(Recorder::resets, 4);
    ASSERT_TRUE(registry.GetStatic("Recorder", "resets", v, error)) << error;
    EXPECT_EQ(v.AsInt(), 4);

    EXPECT_FALSE(registry.SetStatic("Recorder", "resets", Value("x"), error));
    EXPECT_THAT(error, HasSubstr("Recorder.resets expects an int"));
    EXPECT_EQ(Recorder::resets, 4);
    EXPECT_FALSE(registry.GetStatic("Recorder", "reset", v, error));
    EXPECT_THAT(error, HasSubstr("no static member 'reset' (did you mean 'resets'?)"));
    EXPECT_FALSE(registry.GetStatic("Recordr", "resets", v, error));
    EXPECT_THAT(error, HasSubstr("'Recordr' is not registered (did you mean 'Recorder'?)"));
}

// Value records: a struct held by value, written in a scene as a JSON object
// (members left out keep their values), read and written member by member.
struct Stall {
    ObjectRef car;
    int price = 5;
    float height = 0.0f;
};

class Showroom : public Component {
  public:
    std::vector<Stall> stalls;
};

}  // namespace
}  // namespace eng::test

template <>
struct eng::RecordTraits<eng::test::Stall> {
    static constexpr auto members = std::make_tuple(eng::Member("car", &eng::test::Stall::car),
                                                    eng::Member("price", &eng::test::Stall::price),
                                                    eng::Member("height", &eng::test::Stall::height));
};

namespace eng::test {
namespace {

class RecordTest : public WorldTest {
  protected:
    RecordTest() { registry.Register<Showroom>("Showroom").Field("stalls", &Showroom::stalls); }
};

TEST_F(RecordTest, SceneWritesRecordsAndFieldsReadThemByMember) {
    AddScene("R", R"({"objects": [
      {"name": "Truck"},
      {"name": "Room", "components": [{"type": "Showroom",
        "stalls": [{"car": "Truck", "price": 400}, {"height": 1.5}]}]}]})");
    Load("R");
    auto* room = world.FindObjectOfType<Showroom>();
    ASSERT_NE(room, nullptr);
    ASSERT_EQ(room->stalls.size(), 2u);
    EXPECT_EQ(room->stalls[0].car->name, "Truck");
    EXPECT_EQ(room->stalls[0].price, 400);
    EXPECT_EQ(room->stalls[1].price, 5);  // left out: the default stands
    EXPECT_FLOAT_EQ(room->stalls[1].height, 1.5f);

    std::string error;
    Value v;
    ASSERT_TRUE(registry.GetField(*room, "stalls", v, error)) << error;
    ASSERT_TRUE(v.AsList()[0].IsRecord());
    EXPECT_EQ(v.AsList()[0].Find("price")->AsInt(), 400);
    EXPECT_EQ(v.AsList()[1].ToString(), "{car: null, price: 5, height: 1.5}");

    Value::List stalls = v.AsList();
    stalls[1] = Value(Value::Record{{"price", Value("free")}});
    EXPECT_FALSE(registry.SetField(*room, "stalls", Value(stalls), error));
    EXPECT_THAT(error, HasSubstr("Showroom.stalls [1].price expects an int"));
    stalls[1] = Value(Value::Record{{"prise", Value(3)}});
    EXPECT_FALSE(registry.SetField(*room, "stalls", Value(stalls), error));
    EXPECT_THAT(error, HasSubstr("has no member 'prise'"));
    EXPECT_EQ(room->stalls[1].price, 5);
}

TEST_F(RecordTest, SceneFileRefusesAnUnknownMemberOrAMissingObject) {
    SceneDesc desc;
    std::string error;
    EXPECT_FALSE(ParseSceneFile(
        R"({"objects": [{"name": "Room", "components": [{"type": "Showroom", "stalls": [{"prise": 1}]}]}]})",
        "s.json", registry, desc, error));
    EXPECT_THAT(error, HasSubstr("stalls/0/prise: unknown member (did you mean 'price'?)"));
    EXPECT_FALSE(ParseSceneFile(
        R"({"objects": [{"name": "Room", "components": [{"type": "Showroom", "stalls": [{"car": "Nowhere"}]}]}]})",
        "s.json", registry, desc, error));
    EXPECT_THAT(error, HasSubstr("stalls/0/car: no object at path \"Nowhere\""));
}

// A static facade: no instances, so nothing to create and no scene may
// place it; its constants read and refuse a write, its operations run.
struct Facade {
    static inline const std::string NAME = "RECORD";
    static inline int calls = 0;
    static void Touch() { ++calls; }
};

TEST(RegistryStatic, FacadeHasConstantsAndOperationsButNoInstances) {
    Registry registry;
    registry.RegisterStatic<Facade>("Facade").Constant("NAME", &Facade::NAME).Op("Touch", &Facade::Touch);
    std::string error;
    Value v;
    ASSERT_TRUE(registry.GetStatic("Facade", "NAME", v, error)) << error;
    EXPECT_EQ(v.AsString(), "RECORD");
    EXPECT_FALSE(registry.SetStatic("Facade", "NAME", Value("OTHER"), error));
    EXPECT_THAT(error, HasSubstr("Facade.NAME is a constant"));
    EXPECT_EQ(Facade::NAME, "RECORD");
    Facade::calls = 0;
    ASSERT_TRUE(registry.CallStatic("Facade", "Touch", {}, error)) << error;
    EXPECT_EQ(Facade::calls, 1);
    EXPECT_EQ(registry.Create("Facade"), nullptr);
    SceneDesc desc;
    EXPECT_FALSE(ParseSceneFile(R"({"objects": [{"name": "A", "components": [{"type": "Facade"}]}]})",
                                "s.json", registry, desc, error));
    EXPECT_THAT(error, HasSubstr("/components/0/type"));
    EXPECT_THAT(error, HasSubstr("'Facade' is static"));
}

// `enabled` is every type's, not a field a type registers: it reads the
// component's switch and writes it through the world's own path, so the
// component hears of it as it would in play, and only of a real change.
TEST_F(RegistryTest, EveryComponentAnswersEnabledThroughItsOwnSwitch) {
    AddScene("Switches", R"({"objects": [
      {"name": "On", "components": [{"type": "Recorder"}]},
      {"name": "Off", "components": [{"type": "Recorder", "enabled": false}]},
      {"name": "Hidden", "active": false, "components": [{"type": "Recorder"}]}]})");
    Load("Switches");
    Frames();
    Take();
    struct Write {
        const char* object;
        Value value;
        std::vector<std::string> steps;  // what the component hears
        bool reads;                      // what `enabled` reads after
    };
    const Write writes[] = {
        {"On", Value(false), {"On.OnDisable"}, false},
        {"On", Value(false), {}, false},  // no change, no step
        {"On", Value(true), {"On.OnEnable"}, true},
        {"Off", Value(1), {"Off.OnEnable"}, true},  // as a bool field takes a number
        {"Hidden", Value(false), {}, false},        // an inactive object's component hears nothing
        {"Hidden", Value(true), {}, true},
    };
    for (const Write& w : writes) {
        SCOPED_TRACE(std::string(w.object) + ".enabled = " + w.value.ToString());
        Recorder& r = Rec(w.object);
        std::string error;
        ASSERT_TRUE(registry.SetField(r, "enabled", w.value, error)) << error;
        EXPECT_EQ(Take({"OnEnable", "OnDisable"}), w.steps);
        Value read;
        ASSERT_TRUE(registry.GetField(r, "enabled", read, error)) << error;
        EXPECT_EQ(read.ToString(), w.reads ? "true" : "false");
        EXPECT_EQ(r.enabled(), w.reads);
    }
    Frames();
    EXPECT_THAT(Take({"Update"}), ::testing::ElementsAre("On.Update", "Off.Update"));

    // A disabled component misses its steps; one switched back gets them again.
    std::string error;
    ASSERT_TRUE(registry.SetField(Rec("Off"), "enabled", Value(false), error)) << error;
    Frames();
    EXPECT_THAT(Take({"Update"}), ::testing::ElementsAre("On.Update"));

    EXPECT_FALSE(registry.SetField(Rec("On"), "enabled", Value("no"), error));
    EXPECT_THAT(error, HasSubstr("Recorder.enabled expects a bool, got \"no\""));
    EXPECT_TRUE(Rec("On").enabled());
    Value read;
    EXPECT_FALSE(registry.GetField(Rec("On"), "enabeld", read, error));
    EXPECT_THAT(error, HasSubstr("Recorder has no field 'enabeld' (did you mean 'enabled'?)"));
}

struct CallCase {
    const char* op;
    std::vector<Value> args;
    bool ok;
    std::string error;  // key word, when refused
};

TEST_F(RegistryTest, CallChecksArityAndArgumentsBeforeCalling) {
    const CallCase cases[] = {
        {"Add", {Value(3)}, true, ""},
        {"Add", {Value(2.0)}, true, ""},
        {"Add", {}, false, "Recorder.Add takes 1 argument(s), got 0"},
        {"Add", {Value(1), Value(2)}, false, "takes 1 argument(s), got 2"},
        {"Add", {Value("x")}, false, "Recorder.Add: argument 1: expects an int"},
        {"Ping", {}, true, ""},
        {"Ping", {Value(1)}, false, "takes 0 argument(s), got 1"},
        {"Reset", {}, true, ""},  // a static operation, called through an instance
        {"Pnig", {}, false, "no operation 'Pnig' (did you mean 'Ping'?)"},
    };
    Recorder& r = Rec("A");
    for (const CallCase& c : cases) {
        SCOPED_TRACE(std::string(c.op) + " with " + std::to_string(c.args.size()) + " argument(s)");
        std::string error;
        const int countBefore = r.count;
        EXPECT_EQ(registry.Call(r, c.op, c.args, error), c.ok) << error;
        if (!c.ok) {
            EXPECT_THAT(error, HasSubstr(c.error));
            EXPECT_EQ(r.count, countBefore);  // nothing ran
        }
    }
    EXPECT_EQ(r.count, 5);
    EXPECT_EQ(Recorder::resets, 1);
    EXPECT_THAT(Take({"Add", "Ping"}), ::testing::ElementsAre("A.Add", "A.Add", "A.Ping"));
}

TEST_F(RegistryTest, CallStaticNeedsAStaticOperation) {
    std::string error;
    EXPECT_TRUE(registry.CallStatic("Recorder", "Reset", {}, error)) << error;
    EXPECT_EQ(Recorder::resets, 1);
    EXPECT_FALSE(registry.CallStatic("Recorder", "Ping", {}, error));
    EXPECT_THAT(error, HasSubstr("needs an instance"));
    EXPECT_FALSE(registry.CallStatic("Nope", "Reset", {}, error));
    EXPECT_THAT(error, HasSubstr("'Nope' is not registered"));
}

TEST_F(RegistryTest, SuggestsOnlyCloseNames) {
    const std::pair<const char*, const char*> cases[] = {
        {"recorder", "Recorder"}, {"Recordr", "Recorder"}, {"Makrer", "Marker"},
        {"Mark", "Marker"},       {"Zebra", ""},
    };
    for (auto [typed, suggestion] : cases)
        EXPECT_EQ(registry.Suggest(typed), suggestion) << typed;
}

TEST_F(RegistryTest, TypeNamesComeFromTheRegistry) {
    EXPECT_EQ(Rec("A").TypeName(), "Recorder");
    EXPECT_EQ(registry.TypeOf(Rec("A")), registry.Find("Recorder"));
    EXPECT_EQ(registry.Find(std::type_index(typeid(Marker))), registry.Find("Marker"));
    EXPECT_NE(std::dynamic_pointer_cast<Marker>(registry.Create("Marker")), nullptr);
    EXPECT_EQ(registry.Create("Nope"), nullptr);
}

// --- bindings ---------------------------------------------------------------------

TEST_F(RegistryTest, InvokeBindingsCallsEachInOrderAndSkipsBrokenOnes) {
    ObjectRef a = Obj("A").shared_from_this();
    ObjectRef b = Obj("B").shared_from_this();
    ObjectRef gone = world.CreateObject("Gone");
    world.Destroy(*gone);
    Frames(1);
    Take();

    const Bindings bindings = {
        {a, "Recorder", "Add", {Value(2)}},
        {gone, "Recorder", "Ping", {}},        // its object is gone: warned, skipped
        {b, "Recorder", "Ping", {}},           // B has no Recorder: warned, skipped
        {b, "Recorder", "Reset", {}},          // static: needs no Recorder on B
        {a, "Recorder", "Add", {Value("x")}},  // refused by the call: an error
        {a, "Recorder", "Ping", {}},
    };
    log::Capture capture;
    InvokeBindings(bindings, registry);

    EXPECT_THAT(Take(), ::testing::ElementsAre("A.Add", "A.Ping"));
    EXPECT_EQ(Rec("A").count, 2);
    EXPECT_EQ(Recorder::resets, 1);
    ASSERT_EQ(capture.entries().size(), 3u);
    EXPECT_EQ(capture.entries()[0].level, log::Level::Warning);
    EXPECT_THAT(capture.entries()[0].text, HasSubstr("gone"));
    EXPECT_THAT(capture.entries()[1].text, HasSubstr("/B has no Recorder"));
    EXPECT_EQ(capture.entries()[2].level, log::Level::Error);
    EXPECT_THAT(capture.entries()[2].text, HasSubstr("argument 1"));
}

TEST_F(RegistryTest, ButtonFromSceneFileCallsItsBindingsWhenClicked) {
    RegisterUiTypes(registry);
    AddScene("Menu", R"({"objects": [
      {"name": "Play", "components": [{"type": "Button", "onClick": [
        {"object": "Target", "component": "Recorder", "operation": "Add", "args": [5]},
        {"object": "Target", "component": "Recorder", "operation": "Ping"}]}]},
      {"name": "Target", "components": [{"type": "Recorder"}]}]})");
    Load("Menu");
    Take();
    auto* button = Obj("Play").GetComponent<Button>();
    ASSERT_NE(button, nullptr);

    button->Click();
    EXPECT_THAT(Take({"Add", "Ping"}), ::testing::ElementsAre("Target.Add", "Target.Ping"));
    EXPECT_EQ(Rec("Target").count, 5);

    button->interactable = false;
    button->Click();
    button->interactable = true;
    Obj("Play").SetActive(false);
    button->Click();
    EXPECT_THAT(Take({"Add", "Ping"}), ::testing::IsEmpty());
}

}  // namespace
}  // namespace eng::test
