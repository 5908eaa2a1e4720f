#include "engine/scenario/compare.h"

#include <charconv>
#include <cmath>
#include <cstdint>

namespace eng::scenario {
namespace {

template <class T>
bool Ordered(const T& a, CompareOp op, const T& b) {
    switch (op) {
        case CompareOp::Eq:
            return a == b;
        case CompareOp::Ne:
            return a != b;
        case CompareOp::Lt:
            return a < b;
        case CompareOp::Le:
            return a <= b;
        case CompareOp::Gt:
            return a > b;
        case CompareOp::Ge:
            return a >= b;
        case CompareOp::Approx:
            break;
    }
    return false;
}

Verdict FromBool(bool b) {
    return b ? Verdict::True : Verdict::False;
}

// For kinds with identity but no order.
Verdict Identity(bool same, CompareOp op) {
    if (op == CompareOp::Eq) return FromBool(same);
    if (op == CompareOp::Ne) return FromBool(!same);
    return Verdict::Incompatible;
}

bool ListsEqual(const Value::List& a, const Value::List& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (!Equal(a[i], b[i])) return false;
    return true;
}

}  // namespace

Verdict Compare(const Value& a, CompareOp op, const Value& b, double tolerance) {
    if (a.IsNumber() && b.IsNumber()) {
        if (op == CompareOp::Approx) return FromBool(std::fabs(a.AsNumber() - b.AsNumber()) <= tolerance);
        if (!a.IsFloat() && !b.IsFloat()) return FromBool(Ordered<int64_t>(a.AsInt(), op, b.AsInt()));
        return FromBool(Ordered(a.AsNumber(), op, b.AsNumber()));
    }
    if (op == CompareOp::Approx) return Verdict::Incompatible;
    if (a.IsNull() || b.IsNull()) return Identity(a.IsNull() && b.IsNull(), op);
    if (a.IsString() && b.IsString()) return FromBool(Ordered(a.AsString(), op, b.AsString()));
    if (a.IsObject() && b.IsObject()) return Identity(a.AsObject() == b.AsObject(), op);
    if (a.IsComponent() && b.IsComponent()) return Identity(a.AsComponent() == b.AsComponent(), op);
    if (a.IsList() && b.IsList()) return Identity(ListsEqual(a.AsList(), b.AsList()), op);
    return Verdict::Incompatible;
}

bool ConvertForPref(const Value& v, PrefType type, Value& out, std::string& error) {
    const std::string& s = v.AsString();
    const char* first = s.data();
    const char* last = s.data() + s.size();
    switch (type) {
        case PrefType::Int:
            if (v.IsNumber()) {
                out = Value(v.AsInt());
                return true;
            }
            if (v.IsString()) {
                int i = 0;
                auto [ptr, ec] = std::from_chars(first, last, i);
                if (ec == std::errc() && ptr == last && !s.empty()) {
                    out = Value(i);
                    return true;
                }
            }
            break;
        case PrefType::Float:
            if (v.IsNumber()) {
                out = Value(static_cast<double>(static_cast<float>(v.AsNumber())));
                return true;
            }
            if (v.IsString()) {
                double d = 0;
                auto [ptr, ec] = std::from_chars(first, last, d);
                if (ec == std::errc() && ptr == last && !s.empty()) {
                    out = Value(static_cast<double>(static_cast<float>(d)));
                    return true;
                }
            }
            break;
        case PrefType::String:
            if (v.IsString()) {
                out = v;
                return true;
            }
            if (v.IsBool() || v.IsInt()) {
                out = Value(v.IsBool() ? std::string(v.AsBool() ? "true" : "false")
                                       : std::to_string(v.AsInt()));
                return true;
            }
            if (v.IsFloat()) {
                char buf[64];
                auto res = std::to_chars(buf, buf + sizeof buf, v.AsNumber());
                out = Value(std::string(buf, res.ptr));
                return true;
            }
            break;
    }
    static const char* const kNames[] = {"int", "float", "string"};
    error = "cannot store " + v.ToString() + " (" + v.KindName() + ") as " + kNames[static_cast<int>(type)];
    return false;
}

}  // namespace eng::scenario
