#include "engine/data/registry.h"

#include <algorithm>
#include <typeinfo>

#include "engine/core/check.h"
#include "engine/core/log.h"
#include "engine/data/suggest.h"

namespace eng {

const FieldInfo* TypeInfo::Field(std::string_view n) const {
    for (const auto& f : fields)
        if (f.name == n) return &f;
    return nullptr;
}

const StaticFieldInfo* TypeInfo::Static(std::string_view n) const {
    for (const auto& f : statics)
        if (f.name == n) return &f;
    return nullptr;
}

const OperationInfo* TypeInfo::Operation(std::string_view n) const {
    for (const auto& o : operations)
        if (o.name == n) return &o;
    return nullptr;
}

std::vector<std::string> TypeInfo::FieldNames() const {
    std::vector<std::string> names{std::string(kEnabledField)};
    for (const auto& f : fields)
        names.push_back(f.name);
    return names;
}

TypeInfo& Registry::Add(std::string name, std::type_index type,
                        std::function<std::shared_ptr<Component>()> create) {
    ENG_ASSERT(!name.empty(), "Registry: a component type needs a name");
    auto info = std::make_unique<TypeInfo>();
    info->name = std::move(name);
    info->type = type;
    info->create = std::move(create);
    TypeInfo& ref = *info;
    byName_[ref.name] = &ref;
    byType_[type] = &ref;
    types_.push_back(std::move(info));
    return ref;
}

const TypeInfo* Registry::Find(std::string_view name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second;
}

const TypeInfo* Registry::Find(std::type_index type) const {
    auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : it->second;
}

const TypeInfo* Registry::TypeOf(const Component& c) const {
    return Find(std::type_index(typeid(c)));
}

std::string Registry::Suggest(std::string_view name) const {
    return Closest(name, Names());
}

std::vector<std::string> Registry::Names() const {
    std::vector<std::string> names;
    for (const auto& [n, _] : byName_)
        names.push_back(n);
    return names;
}

std::shared_ptr<Component> Registry::Create(std::string_view type) const {
    const TypeInfo* info = Find(type);
    return info && info->create ? info->create() : nullptr;
}

namespace {

const TypeInfo* RequireType(const Registry& r, std::string_view type, std::string& error) {
    const TypeInfo* info = r.Find(type);
    if (!info)
        error = "component '" + std::string(type) + "' is not registered" + DidYouMean(type, r.Names());
    return info;
}

template <class Items>
std::vector<std::string> NamesOf(const Items& items) {
    std::vector<std::string> names;
    for (const auto& i : items)
        names.push_back(i.name);
    return names;
}

// The field of a live component by name, or null with a message naming the
// nearest registered field.
const FieldInfo* FindField(const Registry& r, const Component& c, std::string_view field,
                           std::string& error) {
    const TypeInfo* info = r.TypeOf(c);
    if (!info) return error = "component type " + r.TypeNameOf(c) + " is not registered", nullptr;
    const FieldInfo* f = info->Field(field);
    if (!f)
        error =
            info->name + " has no field '" + std::string(field) + "'" + DidYouMean(field, info->FieldNames());
    return f;
}

const StaticFieldInfo* FindStatic(const Registry& r, std::string_view type, std::string_view field,
                                  std::string& error) {
    const TypeInfo* info = RequireType(r, type, error);
    if (!info) return nullptr;
    const StaticFieldInfo* f = info->Static(field);
    if (!f)
        error = info->name + " has no static member '" + std::string(field) + "'" +
                DidYouMean(field, NamesOf(info->statics));
    return f;
}

}  // namespace

bool Registry::GetField(const Component& c, std::string_view field, Value& out, std::string& error) const {
    if (field == kEnabledField) return out = Value(c.enabled()), true;
    const FieldInfo* f = FindField(*this, c, field, error);
    if (!f) return false;
    out = f->get(c);
    return true;
}

bool Registry::SetField(Component& c, std::string_view field, const Value& v, std::string& error) const {
    if (field == kEnabledField) {
        bool on = false;
        if (!FieldTraits<bool>::Set(v, on, error))
            return error = TypeNameOf(c) + "." + std::string(kEnabledField) + " " + error, false;
        c.SetEnabled(on);
        return true;
    }
    const FieldInfo* f = FindField(*this, c, field, error);
    if (!f) return false;
    if (!f->set(c, v, error)) return error = TypeNameOf(c) + "." + f->name + " " + error, false;
    return true;
}

bool Registry::GetStatic(std::string_view type, std::string_view field, Value& out,
                         std::string& error) const {
    const StaticFieldInfo* f = FindStatic(*this, type, field, error);
    if (!f) return false;
    out = f->get();
    return true;
}

bool Registry::SetStatic(std::string_view type, std::string_view field, const Value& v,
                         std::string& error) const {
    const StaticFieldInfo* f = FindStatic(*this, type, field, error);
    if (!f) return false;
    if (!f->set(v, error)) return error = std::string(type) + "." + f->name + " " + error, false;
    return true;
}

namespace {

bool Invoke(const TypeInfo& info, const OperationInfo* op, std::string_view name, Component* self,
            const std::vector<Value>& args, std::string& error) {
    if (!op)
        return error = info.name + " has no operation '" + std::string(name) + "'" +
                       DidYouMean(name, NamesOf(info.operations)),
               false;
    if (args.size() != op->arity)
        return error = info.name + "." + op->name + " takes " + std::to_string(op->arity) +
                       " argument(s), got " + std::to_string(args.size()),
               false;
    if (!op->call(self, args, error)) return error = info.name + "." + op->name + ": " + error, false;
    return true;
}

}  // namespace

bool Registry::Call(Component& c, std::string_view op, const std::vector<Value>& args,
                    std::string& error) const {
    const TypeInfo* info = TypeOf(c);
    if (!info) return error = "component type " + TypeNameOf(c) + " is not registered", false;
    return Invoke(*info, info->Operation(op), op, &c, args, error);
}

bool Registry::CallStatic(std::string_view type, std::string_view op, const std::vector<Value>& args,
                          std::string& error) const {
    const TypeInfo* info = RequireType(*this, type, error);
    if (!info) return false;
    const OperationInfo* o = info->Operation(op);
    if (o && !o->isStatic)
        return error = info->name + "." + o->name + " needs an instance (use @" + info->name + ")", false;
    return Invoke(*info, o, op, nullptr, args, error);
}

bool Registry::CallOperation(Component& c, std::string_view op, std::string& error) {
    return Call(c, op, {}, error);
}

void Registry::DropDeadReferences(Component& c) {
    const TypeInfo* info = TypeOf(c);
    if (!info) return;
    auto dead = [](const Value& v) {
        return v.IsComponent() && v.AsComponent() && !v.AsComponent()->alive();
    };
    for (const auto& f : info->fields) {
        std::string error;
        if (f.kind.kind == Kind::ComponentRef) {
            if (dead(f.get(c))) f.set(c, Value(), error);
        } else if (f.kind.kind == Kind::List && f.kind.element &&
                   f.kind.element->kind == Kind::ComponentRef) {
            const Value list = f.get(c);
            Value::List kept;
            bool changed = false;
            for (const auto& e : list.AsList()) {
                changed = changed || dead(e);
                kept.push_back(dead(e) ? Value() : e);  // nulls keep the indices of the rest
            }
            if (changed) f.set(c, Value(std::move(kept)), error);
        }
    }
}

std::string Registry::TypeNameOf(const Component& c) const {
    const TypeInfo* info = TypeOf(c);
    return info ? info->name : std::string(typeid(c).name());
}

}  // namespace eng
