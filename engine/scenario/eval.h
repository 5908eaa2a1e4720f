#pragma once

#include <string>
#include <vector>

#include "engine/scenario/ast.h"
#include "engine/scenario/host.h"

namespace eng::scenario {

// How a lookup went. Missing is a lookup that may succeed later (no live
// instance yet, a null reference, an index past the end): `until` keeps
// waiting through it, everything else treats it as a script error.
struct Outcome {
    enum class Kind { Ok, Missing, Error };
    Kind kind = Kind::Ok;
    std::string message;

    bool ok() const { return kind == Kind::Ok; }
    static Outcome Missing(std::string m) { return {Kind::Missing, std::move(m)}; }
    static Outcome Error(std::string m) { return {Kind::Error, std::move(m)}; }
};

// An operand's value. A pref that is not stored stays apart from a stored
// null so that a comparison can read it as 0, or as "" against a string.
struct Evaluated {
    Value value;
    bool unsetPref = false;
};

// Where `set` writes: the field the chain names on its holder (a component or
// an object; null for a static member of `type`), and the links inside the
// field's value (list indices, a 3-vector's axes) the new value replaces.
struct Place {
    Value holder;
    std::string type;
    std::string field;
    Value fieldValue;         // read only when `inner` is not empty
    std::vector<Step> inner;  // what lies past `field`
    std::string text;         // holder and field as written, for messages
};

// Reads the game through the host; never changes it.
class Evaluator {
  public:
    explicit Evaluator(const Host& host) : host_(host) {}

    Outcome Resolve(const Reference& ref, Value& out) const;
    // Like Resolve, but a null result is Missing: the reference is about to be used as a target.
    Outcome ResolveTarget(const Reference& ref, Value& out) const;
    Outcome Evaluate(const Operand& op, Evaluated& out) const;
    // An operand used as a value to pass on; an unset pref reads as 0.
    Outcome ValueOf(const Operand& op, Value& out) const;
    // Whether the expression holds; when it does not, `actual` says what was found.
    Outcome Check(const Expr& expr, bool& held, std::string& actual) const;
    // Where a write to `ref` goes; a null or missing link on the way is Missing.
    Outcome Locate(const Reference& ref, Place& out) const;
    // The whole field with the value at `place.inner` replaced: a new list, the
    // one read untouched. A kind that cannot take `value` is left to the host.
    static Outcome Replaced(const Place& place, const Value& value, Value& out);

  private:
    Outcome Instances(const Reference& ref, std::vector<Value>& out) const;
    // The instance or object a chain starts from (not a static member).
    Outcome Root(const Reference& ref, Value& out) const;
    // Follows one link from `out`; `text` grows by it.
    Outcome Follow(const Step& step, Value& out, std::string& text) const;

    const Host& host_;
};

}  // namespace eng::scenario
