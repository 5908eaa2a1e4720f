#pragma once

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/data/value.h"

namespace eng {

class Registry;

// One entry of a button's or trigger's binding list: "call `operation` of the
// `component` on `object`", as authored in a scene file.
struct Binding {
    ObjectRef object;
    std::string component;
    std::string operation;
    std::vector<Value> args;
};
using Bindings = std::vector<Binding>;

// Calls every binding in order. A binding whose object is gone or lacks the
// component logs a warning and is skipped.
void InvokeBindings(const Bindings& bindings, Registry& registry);

}  // namespace eng
