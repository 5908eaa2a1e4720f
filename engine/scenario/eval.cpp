#include "engine/scenario/eval.h"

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

}  // namespace

Outcome Evaluator::Instances(const Reference& ref, std::vector<Value>& out) const {
    if (!host_.IsComponentType(ref.type)) return Outcome::Error("unknown component type '" + ref.type + "'");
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

Outcome Evaluator::Resolve(const Reference& ref, Value& out) const {
    std::string text = RootText(ref);
    std::string error;
    size_t first = 0;
    switch (ref.kind) {
        case Reference::Kind::Component: {
            std::vector<Value> found;
            if (Outcome o = Instances(ref, found); !o.ok()) return o;
            const size_t n = static_cast<size_t>(ref.ordinal.value_or(0));
            if (n >= found.size()) {
                if (found.empty()) return Outcome::Missing("no live " + text);
                return Outcome::Missing("no " + text + " (" + std::to_string(found.size()) + " live)");
            }
            out = found[n];
            break;
        }
        case Reference::Kind::Path:
            out = host_.ObjectByPath(ref.path);
            if (out.IsNull()) return Outcome::Missing("no object at " + ref.path);
            break;
        case Reference::Kind::Static:
            if (ref.steps.empty()) return Outcome::Error(ref.type + " needs a member: " + ref.type + ".name");
            if (!host_.GetStatic(ref.type, ref.steps[0].name, out, error))
                return Outcome::Error(Or(error, "cannot read " + ref.type + "." + ref.steps[0].name));
            text += "." + ref.steps[0].name;
            first = 1;
            break;
    }
    for (size_t i = first; i < ref.steps.size(); ++i) {
        const Step& step = ref.steps[i];
        if (out.IsNull()) return Outcome::Missing(text + " is null");
        if (step.kind == Step::Kind::Field) {
            Value next;
            if (!host_.GetMember(out, step.name, next, error))
                return Outcome::Error(Or(error, "cannot read " + text + "." + step.name));
            out = std::move(next);
            text += "." + step.name;
        } else {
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
