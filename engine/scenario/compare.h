#pragma once

#include <string>

#include "engine/data/value.h"
#include "engine/scenario/ast.h"

namespace eng::scenario {

enum class Verdict { False, True, Incompatible };

// Numbers (int, float, bool as 0/1) compare numerically, strings as strings,
// objects, components and lists by identity or element by element, and null
// equals only null. Any other pairing is Incompatible rather than false, so a
// script comparing a string with a number fails instead of passing a `!=`.
Verdict Compare(const Value& a, CompareOp op, const Value& b, double tolerance);

inline bool Equal(const Value& a, const Value& b) {
    return Compare(a, CompareOp::Eq, b, 0) == Verdict::True;
}

// What `prefs set KEY TYPE VALUE` stores: int truncates a float, a string must
// parse as the number it is stored as.
bool ConvertForPref(const Value& v, PrefType type, Value& out, std::string& error);

}  // namespace eng::scenario
