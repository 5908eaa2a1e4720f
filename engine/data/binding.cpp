#include "engine/data/binding.h"

#include "engine/core/log.h"
#include "engine/data/registry.h"

namespace eng {

void InvokeBindings(const Bindings& bindings, Registry& registry) {
    // A copy: a handler may replace the list it was called from (a button
    // rebinding itself), which must not cut the loop short or dangle.
    const Bindings copy = bindings;
    for (const Binding& b : copy) {
        if (!b.object || !b.object->alive()) {
            log::Warning("binding " + b.component + "." + b.operation + ": its object is gone");
            continue;
        }
        const TypeInfo* info = registry.Find(b.component);
        const OperationInfo* op = info ? info->Operation(b.operation) : nullptr;
        std::string error;
        if (op && op->isStatic) {
            if (!registry.CallStatic(b.component, b.operation, b.args, error))
                log::Error("binding: " + error);
            continue;
        }
        Component* target = nullptr;
        for (const auto& c : b.object->components())
            if (c->alive() && registry.TypeOf(*c) == info) {
                target = c.get();
                break;
            }
        if (!target) {
            log::Warning("binding " + b.component + "." + b.operation + ": " + b.object->Path() + " has no " +
                         b.component);
            continue;
        }
        if (!registry.Call(*target, b.operation, b.args, error)) log::Error("binding: " + error);
    }
}

}  // namespace eng
