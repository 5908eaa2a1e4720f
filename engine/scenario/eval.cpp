#include "engine/scenario/eval.h"

#include <algorithm>

#include "engine/data/suggest.h"
#include "engine/scenario/compare.h"

namespace eng::scenario {
namespace {

std::string Or(std::string error, const std::string& fallback) {
    return error.empty() ? fallback : error;
}

// "@Type[Field=value]#N" without the chain, for messages about the instance itself.
std::string RootText(const Reference& ref) {
    switch (ref.kind) {
        case Reference::Kind::Component: {
            std::string s = "@" + ref.type;
            for (const Filter& f : ref.filters)
                s += "[" + f.field + "=" + f.value.ToString() + "]";
            if (ref.ordinal) s += "#" + std::to_string(*ref.ordinal);
            return s;
        }
        case Reference::Kind::Path:
            return ref.path;
        case Reference::Kind::Static:
            return ref.type;
    }
    return ref.text;
}

std::string Described(const Evaluated& e) {
    return e.value.ToString() + (e.unsetPref ? " (not set)" : "");
}

// A 3-vector's axis by name, or -1.
int AxisOf(const std::string& name) {
    return name == "x" ? 0 : name == "y" ? 1 : name == "z" ? 2 : -1;
}

// Field values carry no kind, so three floats are taken for a 3-vector (a
// vector field reads as floats whatever was written; a list of ints is none).
bool IsVec3(const Value& v) {
    if (!v.IsList() || v.AsList().size() != 3) return false;
    for (const Value& e : v.AsList())
        if (!e.IsFloat()) return false;
    return true;
}

// Why `.name` does not follow from the list `list` found at `text`.
std::string NotAnAxis(const std::string& text, const Value& list, const std::string& name) {
    if (IsVec3(list))
        return text + " is a 3-vector " + list.ToString() + ": it reads by axis (.x, .y, .z), not '." + name +
               "'";
    const size_t n = list.AsList().size();
    return text + " is a list of " + std::to_string(n) + " item" + (n == 1 ? "" : "s") +
           ", not a 3-vector: it has no '." + name + "' (index it: " + text + "[0])";
}

// Why `.name` is no member of the record `record` found at `text`.
std::string NotAMember(const std::string& text, const Value& record, const std::string& name) {
    std::vector<std::string> names;
    for (const Value::Member& m : record.AsRecord())
        names.push_back(m.name);
    return text + " has no member '" + name + "'" + DidYouMean(name, names);
}

}  // namespace

Outcome Evaluator::Instances(const Reference& ref, std::vector<Value>& out) const {
    if (!host_.IsComponentType(ref.type))
        return Outcome::Error("unknown component type '" + ref.type + "'" +
                              DidYouMean(ref.type, host_.TypeNames()));
    out.clear();
    for (Value& candidate : host_.ComponentsOfType(ref.type)) {
        bool keep = true;
        for (const Filter& f : ref.filters) {
            Value field;
            std::string error;
            if (!host_.GetMember(candidate, f.field, field, error))
                return Outcome::Error(Or(error, "cannot read " + ref.type + "." + f.field));
            if (!Equal(field, f.value)) {
                keep = false;
                break;
            }
        }
        if (keep) out.push_back(std::move(candidate));
    }
    return {};
}

Outcome Evaluator::Root(const Reference& ref, Value& out) const {
    const std::string text = RootText(ref);
    if (ref.kind == Reference::Kind::Path) {
        out = host_.ObjectByPath(ref.path);
        if (out.IsNull()) return Outcome::Missing("no object at " + ref.path);
        return {};
    }
    std::vector<Value> found;
    if (Outcome o = Instances(ref, found); !o.ok()) return o;
    const size_t n = static_cast<size_t>(ref.ordinal.value_or(0));
    if (n >= found.size()) {
        if (found.empty()) return Outcome::Missing("no live " + text);
        return Outcome::Missing("no " + text + " (" + std::to_string(found.size()) + " live)");
    }
    out = found[n];
    return {};
}

Outcome Evaluator::Follow(const Step& step, Value& out, std::string& text) const {
    if (out.IsNull()) return Outcome::Missing(text + " is null");
    if (step.kind == Step::Kind::Field) {
        if (out.IsRecord()) {
            const Value* member = out.Find(step.name);
            if (!member) return Outcome::Error(NotAMember(text, out, step.name));
            Value next = *member;
            out = std::move(next);
            text += "." + step.name;
            return {};
        }
        if (out.IsList()) {
            const int axis = AxisOf(step.name);
            if (axis < 0 || !IsVec3(out)) return Outcome::Error(NotAnAxis(text, out, step.name));
            out = Value(out.AsList()[static_cast<size_t>(axis)]);
            text += "." + step.name;
            return {};
        }
        Value next;
        std::string error;
        if (!host_.GetMember(out, step.name, next, error))
            return Outcome::Error(Or(error, "cannot read " + text + "." + step.name));
        out = std::move(next);
        text += "." + step.name;
        return {};
    }
    if (!out.IsList())
        return Outcome::Error(text + " is " + out.KindName() + " " + out.ToString() + ", not a list");
    const Value::List& list = out.AsList();
    const size_t index = static_cast<size_t>(step.index);
    if (index >= list.size())
        return Outcome::Missing(text + "[" + std::to_string(step.index) + "] is past the end (" +
                                std::to_string(list.size()) + " items)");
    Value item = list[index];
    out = std::move(item);
    text += "[" + std::to_string(step.index) + "]";
    return {};
}

Outcome Evaluator::Resolve(const Reference& ref, Value& out) const {
    std::string text = RootText(ref);
    size_t first = 0;
    if (ref.kind == Reference::Kind::Static) {
        if (ref.steps.empty()) return Outcome::Error(ref.type + " needs a member: " + ref.type + ".name");
        std::string error;
        if (!host_.GetStatic(ref.type, ref.steps[0].name, out, error))
            return Outcome::Error(Or(error, "cannot read " + ref.type + "." + ref.steps[0].name));
        text += "." + ref.steps[0].name;
        first = 1;
    } else if (Outcome o = Root(ref, out); !o.ok()) {
        return o;
    }
    for (size_t i = first; i < ref.steps.size(); ++i)
        if (Outcome o = Follow(ref.steps[i], out, text); !o.ok()) return o;
    return {};
}

Outcome Evaluator::Locate(const Reference& ref, Place& place) const {
    place = {};
    if (ref.steps.empty()) return Outcome::Error("cannot set " + ref.text + ": it names no field");
    const size_t last = ref.steps.size() - 1;
    std::string text = RootText(ref);
    Value cur;
    size_t first = 0;
    size_t field = 0;  // the last link read off a component, an object or the static type
    if (ref.kind == Reference::Kind::Static) {
        place.type = ref.type;
        place.field = ref.steps[0].name;
        text += "." + place.field;
        place.text = text;
        first = 1;
        if (last > 0) {
            std::string error;
            if (!host_.GetStatic(ref.type, place.field, cur, error))
                return Outcome::Error(Or(error, "cannot read " + text));
            place.fieldValue = cur;
        }
    } else if (Outcome o = Root(ref, cur); !o.ok()) {
        return o;
    }
    for (size_t i = first; i <= last; ++i) {
        const Step& step = ref.steps[i];
        if (cur.IsNull()) return Outcome::Missing(text + " is null");
        const bool isField = step.kind == Step::Kind::Field && !cur.IsList() && !cur.IsRecord();
        if (isField) {
            field = i;
            place.holder = cur;
            place.type.clear();
            place.field = step.name;
            place.text = text + "." + step.name;
            if (i == last) break;  // written whole: no need to read it
        }
        if (Outcome o = Follow(step, cur, text); !o.ok()) return o;
        if (isField) place.fieldValue = cur;
    }
    place.inner.assign(ref.steps.begin() + static_cast<std::ptrdiff_t>(field) + 1, ref.steps.end());
    return {};
}

Outcome Evaluator::Replaced(const Place& place, const Value& value, Value& out) {
    if (place.inner.empty()) return out = value, Outcome{};
    // Down the links, a copy of each list on the way; then back up, each copy
    // taking the one below it.
    // A record on the way is copied the same way, its member standing in
    // for the list item.
    struct Copy {
        Value::List list;
        Value::Record record;
        bool isRecord = false;
        size_t at = 0;
    };
    std::vector<Copy> copies;
    Value cur = place.fieldValue;
    std::string text = place.text;
    for (const Step& step : place.inner) {
        if (cur.IsNull()) return Outcome::Error(text + " is null");
        if (cur.IsRecord()) {
            if (step.kind != Step::Kind::Field)
                return Outcome::Error(text + " is a record " + cur.ToString() + ", not a list");
            Copy c;
            c.isRecord = true;
            c.record = cur.AsRecord();
            const auto it = std::find_if(c.record.begin(), c.record.end(),
                                         [&](const Value::Member& m) { return m.name == step.name; });
            if (it == c.record.end()) return Outcome::Error(NotAMember(text, cur, step.name));
            c.at = static_cast<size_t>(it - c.record.begin());
            text += "." + step.name;
            Value next = it->value;
            copies.push_back(std::move(c));
            cur = std::move(next);
            continue;
        }
        if (!cur.IsList())
            return Outcome::Error(text + " is " + cur.KindName() + " " + cur.ToString() + ", not a list");
        size_t at = 0;
        if (step.kind == Step::Kind::Field) {
            const int axis = AxisOf(step.name);
            if (axis < 0 || !IsVec3(cur)) return Outcome::Error(NotAnAxis(text, cur, step.name));
            if (&step == &place.inner.back() && (!value.IsNumber() || value.IsBool()))
                return Outcome::Error(text + "." + step.name + " takes a number, got " + value.ToString());
            at = static_cast<size_t>(axis);
            text += "." + step.name;
        } else {
            at = static_cast<size_t>(step.index);
            if (at >= cur.AsList().size())
                return Outcome::Error(text + "[" + std::to_string(step.index) + "] is past the end (" +
                                      std::to_string(cur.AsList().size()) + " items)");
            text += "[" + std::to_string(step.index) + "]";
        }
        Copy c;
        c.list = cur.AsList();
        c.at = at;
        Value next = c.list[at];
        copies.push_back(std::move(c));
        cur = std::move(next);
    }
    // An axis stays a float, so the vector still reads as one.
    const bool axis = place.inner.back().kind == Step::Kind::Field && !copies.back().isRecord;
    out = axis ? Value(value.AsNumber()) : value;
    for (auto it = copies.rbegin(); it != copies.rend(); ++it) {
        if (it->isRecord) {
            it->record[it->at].value = std::move(out);
            out = Value(std::move(it->record));
        } else {
            it->list[it->at] = std::move(out);
            out = Value(std::move(it->list));
        }
    }
    return {};
}

Outcome Evaluator::ResolveTarget(const Reference& ref, Value& out) const {
    Outcome o = Resolve(ref, out);
    if (o.ok() && out.IsNull()) return Outcome::Missing(ref.text + " is null");
    return o;
}

Outcome Evaluator::Evaluate(const Operand& op, Evaluated& out) const {
    out = {};
    Value target;
    std::string error;
    auto query = [&](bool ok, const char* what) {
        return ok ? Outcome{}
                  : Outcome::Error(Or(error, std::string("cannot read ") + what + "(" + op.ref.text + ")"));
    };
    switch (op.kind) {
        case Operand::Kind::Literal:
            out.value = op.literal;
            return {};
        case Operand::Kind::Pref:
            out.value = host_.PrefGet(op.key);
            out.unsetPref = out.value.IsNull();
            return {};
        case Operand::Kind::Ref:
            return Resolve(op.ref, out.value);
        case Operand::Kind::Scene:
            out.value = Value(host_.SceneName());
            return {};
        case Operand::Kind::Layout: {
            std::string faults;
            if (!host_.LayoutFaults(faults, error))
                return Outcome::Error(Or(error, "cannot check the layout"));
            out.value = Value(std::move(faults));
            return {};
        }
        case Operand::Kind::Count: {
            std::vector<Value> found;
            Outcome o = Instances(op.ref, found);
            out.value = Value(static_cast<int>(found.size()));
            return o;
        }
        default:
            break;
    }
    if (Outcome o = ResolveTarget(op.ref, target); !o.ok()) return o;
    switch (op.kind) {
        case Operand::Kind::Active:
        case Operand::Kind::Visible: {
            bool b = false;
            const bool ok = op.kind == Operand::Kind::Active ? host_.Active(target, b, error)
                                                             : host_.Visible(target, b, error);
            out.value = Value(b);
            return query(ok, op.kind == Operand::Kind::Active ? "active" : "visible");
        }
        case Operand::Kind::Text: {
            std::string s;
            const bool ok = host_.Text(target, s, error);
            out.value = Value(std::move(s));
            return query(ok, "text");
        }
        case Operand::Kind::Pos: {
            glm::vec3 p(0.0f);
            const bool ok = host_.Position(target, p, error);
            out.value = Value(p[op.axis]);
            return query(ok, "pos");
        }
        default:
            return Outcome::Error("cannot evaluate " + op.text);
    }
}

Outcome Evaluator::ValueOf(const Operand& op, Value& out) const {
    Evaluated e;
    Outcome o = Evaluate(op, e);
    out = e.unsetPref ? Value(0) : std::move(e.value);
    return o;
}

Outcome Evaluator::Check(const Expr& expr, bool& held, std::string& actual) const {
    held = false;
    actual.clear();
    if (expr.kind != Expr::Kind::Compare) {
        Value text;
        if (Outcome o = ValueOf(expr.rhs, text); !o.ok()) return o;
        if (!text.IsString()) return Outcome::Error("log ~ needs a string, got " + text.ToString());
        const bool found = host_.LogContains(text.AsString());
        held = found == (expr.kind == Expr::Kind::LogHas);
        actual = found ? "in the log" : "not in the log";
        return {};
    }
    Evaluated lhs, rhs;
    if (Outcome o = Evaluate(expr.lhs, lhs); !o.ok()) return o;
    if (Outcome o = Evaluate(expr.rhs, rhs); !o.ok()) return o;
    for (auto [self, other] : {std::pair{&lhs, &rhs}, std::pair{&rhs, &lhs}})
        if (self->unsetPref) self->value = other->value.IsString() ? Value("") : Value(0);
    const Verdict verdict = Compare(lhs.value, expr.op, rhs.value, expr.tolerance);
    held = verdict == Verdict::True;
    if (held) return {};
    actual = Described(lhs);
    if (expr.rhs.kind != Operand::Kind::Literal) actual += " vs " + Described(rhs);
    if (verdict == Verdict::Incompatible) {
        if (expr.op == CompareOp::Approx)
            actual += "; '~=' needs two numbers";
        else
            actual +=
                std::string("; ") + lhs.value.KindName() + " and " + rhs.value.KindName() + " do not compare";
    }
    return {};
}

}  // namespace eng::scenario
