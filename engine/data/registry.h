#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/check.h"
#include "engine/core/reflection.h"
#include "engine/data/field_traits.h"

namespace eng {

struct FieldInfo {
    std::string name;
    KindInfo kind;
    std::function<Value(const Component&)> get;
    std::function<bool(Component&, const Value&, std::string&)> set;
    std::function<void(Component&, Bindings)> setBindings;  // Kind::BindingList only
    std::function<Bindings(const Component&)> getBindings;  // Kind::BindingList only
};

struct StaticFieldInfo {
    std::string name;
    KindInfo kind;
    std::function<Value()> get;
    std::function<bool(const Value&, std::string&)> set;
};

struct OperationInfo {
    std::string name;
    size_t arity = 0;
    bool isStatic = false;
    // `self` is null for static operations.
    std::function<bool(Component* self, const std::vector<Value>& args, std::string& error)> call;
};

struct TypeInfo {
    std::string name;
    std::type_index type = typeid(void);
    std::function<std::shared_ptr<Component>()> create;
    std::vector<FieldInfo> fields;
    std::vector<StaticFieldInfo> statics;
    std::vector<OperationInfo> operations;

    const FieldInfo* Field(std::string_view n) const;
    const StaticFieldInfo* Static(std::string_view n) const;
    const OperationInfo* Operation(std::string_view n) const;
    // What an instance answers by name: its registered fields and `enabled`.
    std::vector<std::string> FieldNames() const;
};

// The switch every component has, whatever its type registers. Read and
// written by name like a field, it goes through Component::SetEnabled, so
// OnEnable and OnDisable run as they do in play; a type never registers a
// field of this name.
inline constexpr std::string_view kEnabledField = "enabled";

template <class T>
class TypeBuilder;

// The one registry of component types: names, fields and operations. Scene
// files, button bindings, timed calls by name and the scenario runner all go
// through it.
class Registry : public Reflection {
  public:
    template <class T>
    TypeBuilder<T> Register(std::string name);
    // A static facade: named members and operations, and no instances, so no
    // scene may put it on an object. Fields are static, constants or
    // operations without `self`.
    template <class T>
    TypeBuilder<T> RegisterStatic(std::string name);

    const TypeInfo* Find(std::string_view name) const;
    const TypeInfo* Find(std::type_index type) const;
    const TypeInfo* TypeOf(const Component& c) const;
    // The registered name closest to `name`, for "did you mean" messages.
    std::string Suggest(std::string_view name) const;
    std::vector<std::string> Names() const;

    std::shared_ptr<Component> Create(std::string_view type) const;
    bool GetField(const Component& c, std::string_view field, Value& out, std::string& error) const;
    bool SetField(Component& c, std::string_view field, const Value& v, std::string& error) const;
    bool GetStatic(std::string_view type, std::string_view field, Value& out, std::string& error) const;
    bool SetStatic(std::string_view type, std::string_view field, const Value& v, std::string& error) const;
    bool Call(Component& c, std::string_view op, const std::vector<Value>& args, std::string& error) const;
    bool CallStatic(std::string_view type, std::string_view op, const std::vector<Value>& args,
                    std::string& error) const;

    // Reflection
    bool CallOperation(Component& c, std::string_view op, std::string& error) override;
    std::string TypeNameOf(const Component& c) const override;
    void DropDeadReferences(Component& c) override;

  private:
    template <class T>
    friend class TypeBuilder;
    TypeInfo& Add(std::string name, std::type_index type, std::function<std::shared_ptr<Component>()> create);

    std::vector<std::unique_ptr<TypeInfo>> types_;
    std::map<std::string, TypeInfo*, std::less<>> byName_;
    std::unordered_map<std::type_index, TypeInfo*> byType_;
};

namespace detail {
template <class... A, size_t... I>
bool ConvertArgs(const std::vector<Value>& in, std::tuple<std::decay_t<A>...>& out, std::string& error,
                 std::index_sequence<I...>) {
    bool ok = true;
    ((ok = ok && (FieldTraits<std::decay_t<A>>::Set(in[I], std::get<I>(out), error) ||
                  (error = "argument " + std::to_string(I + 1) + ": " + error, false))),
     ...);
    return ok;
}
}  // namespace detail

// Fluent registration of one type:
//
//   registry.Register<SceneLoader>("SceneLoader")
//       .Field("loaderParent", &SceneLoader::loaderParent)
//       .Static("_levelNo", &SceneLoader::_levelNo)
//       .Op("GoMain", &SceneLoader::GoMain);
template <class T>
class TypeBuilder {
  public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    template <class F>
    TypeBuilder& Field(std::string name, F T::*member) {
        ENG_ASSERT(name != kEnabledField,
                   "every component answers 'enabled' itself; name the field otherwise");
        FieldInfo f;
        f.name = std::move(name);
        f.kind = FieldTraits<F>::Info();
        f.get = [member](const Component& c) {
            return FieldTraits<F>::Get(static_cast<const T&>(c).*member);
        };
        f.set = [member](Component& c, const Value& v, std::string& err) {
            return FieldTraits<F>::Set(v, static_cast<T&>(c).*member, err);
        };
        if constexpr (std::is_same_v<F, Bindings>) {
            f.setBindings = [member](Component& c, Bindings b) { static_cast<T&>(c).*member = std::move(b); };
            f.getBindings = [member](const Component& c) { return static_cast<const T&>(c).*member; };
        }
        info_.fields.push_back(std::move(f));
        return *this;
    }

    template <class F>
    TypeBuilder& Static(std::string name, F* variable) {
        StaticFieldInfo f;
        f.name = std::move(name);
        f.kind = FieldTraits<F>::Info();
        f.get = [variable] { return FieldTraits<F>::Get(*variable); };
        f.set = [variable](const Value& v, std::string& err) {
            return FieldTraits<F>::Set(v, *variable, err);
        };
        info_.statics.push_back(std::move(f));
        return *this;
    }

    // A static member scripts and scenes read but never write.
    template <class F>
    TypeBuilder& Constant(std::string name, const F* value) {
        StaticFieldInfo f;
        f.name = std::move(name);
        f.kind = FieldTraits<F>::Info();
        f.get = [value] { return FieldTraits<F>::Get(*value); };
        f.set = [](const Value&, std::string& err) {
            return err = "is a constant: it is read, never written", false;
        };
        info_.statics.push_back(std::move(f));
        return *this;
    }

    template <class R, class... A>
    TypeBuilder& Op(std::string name, R (T::*method)(A...)) {
        OperationInfo op;
        op.name = std::move(name);
        op.arity = sizeof...(A);
        op.call = [method](Component* self, const std::vector<Value>& args, std::string& err) {
            std::tuple<std::decay_t<A>...> converted;
            if (!detail::ConvertArgs<A...>(args, converted, err, std::index_sequence_for<A...>{}))
                return false;
            std::apply([&](auto&... a) { (static_cast<T*>(self)->*method)(a...); }, converted);
            return true;
        };
        info_.operations.push_back(std::move(op));
        return *this;
    }

    template <class R, class... A>
    TypeBuilder& Op(std::string name, R (*function)(A...)) {
        OperationInfo op;
        op.name = std::move(name);
        op.arity = sizeof...(A);
        op.isStatic = true;
        op.call = [function](Component*, const std::vector<Value>& args, std::string& err) {
            std::tuple<std::decay_t<A>...> converted;
            if (!detail::ConvertArgs<A...>(args, converted, err, std::index_sequence_for<A...>{}))
                return false;
            std::apply([&](auto&... a) { function(a...); }, converted);
            return true;
        };
        info_.operations.push_back(std::move(op));
        return *this;
    }

    // Copies the fields and operations registered for a base class.
    template <class Base>
    TypeBuilder& Inherit(const Registry& registry) {
        if (const TypeInfo* base = registry.Find(typeid(Base))) {
            info_.fields.insert(info_.fields.begin(), base->fields.begin(), base->fields.end());
            info_.operations.insert(info_.operations.begin(), base->operations.begin(),
                                    base->operations.end());
        }
        return *this;
    }

  private:
    TypeInfo& info_;
};

template <class T>
TypeBuilder<T> Registry::Register(std::string name) {
    static_assert(std::is_base_of_v<Component, T>);
    return TypeBuilder<T>(Add(std::move(name), typeid(T), [] { return std::make_shared<T>(); }));
}

template <class T>
TypeBuilder<T> Registry::RegisterStatic(std::string name) {
    static_assert(!std::is_base_of_v<Component, T>, "a component is registered with Register");
    return TypeBuilder<T>(Add(std::move(name), typeid(T), nullptr));
}

}  // namespace eng
