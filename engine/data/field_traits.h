#pragma once

#include <atomic>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <memory>
#include <string>
#include <tuple>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/data/binding.h"
#include "engine/data/value.h"

namespace eng {

// The kinds of value a registered field can hold; the scene loader checks
// authored JSON against them before it builds anything.
enum class Kind { Bool, Int, Float, String, Vec3, Color, Object, ComponentRef, List, BindingList, Record };

struct KindInfo {
    KindInfo() = default;
    KindInfo(Kind k, std::type_index c = typeid(void), std::shared_ptr<KindInfo> e = nullptr)
        : kind(k), component(c), element(std::move(e)) {}

    Kind kind = Kind::Int;
    std::type_index component = typeid(void);  // ComponentRef: the referenced type (void = any)
    std::shared_ptr<KindInfo> element;         // List: the element kind
    // Record: each member's name and kind, in declared order.
    std::vector<std::pair<std::string, std::shared_ptr<KindInfo>>> members;
};

template <class T, class = void>
struct FieldTraits;

template <>
struct FieldTraits<bool> {
    static KindInfo Info() { return {Kind::Bool, typeid(void), nullptr}; }
    static Value Get(bool v) { return Value(v); }
    static bool Set(const Value& v, bool& out, std::string& err) {
        if (!v.IsNumber()) return err = "expects a bool, got " + v.ToString(), false;
        out = v.AsBool();
        return true;
    }
};

// A flag another thread may write (a platform's completion); read and
// written as a plain bool.
template <>
struct FieldTraits<std::atomic<bool>> {
    static KindInfo Info() { return FieldTraits<bool>::Info(); }
    static Value Get(const std::atomic<bool>& v) { return FieldTraits<bool>::Get(v.load()); }
    static bool Set(const Value& v, std::atomic<bool>& out, std::string& err) {
        bool b = false;
        if (!FieldTraits<bool>::Set(v, b, err)) return false;
        out = b;
        return true;
    }
};

template <>
struct FieldTraits<int> {
    static KindInfo Info() { return {Kind::Int, typeid(void), nullptr}; }
    static Value Get(int v) { return Value(v); }
    static bool Set(const Value& v, int& out, std::string& err) {
        if (!v.IsNumber()) return err = "expects an int, got " + v.ToString(), false;
        out = v.AsInt();
        return true;
    }
};

template <>
struct FieldTraits<float> {
    static KindInfo Info() { return {Kind::Float, typeid(void), nullptr}; }
    static Value Get(float v) { return Value(v); }
    static bool Set(const Value& v, float& out, std::string& err) {
        if (!v.IsNumber()) return err = "expects a float, got " + v.ToString(), false;
        out = static_cast<float>(v.AsNumber());
        return true;
    }
};

template <>
struct FieldTraits<std::string> {
    static KindInfo Info() { return {Kind::String, typeid(void), nullptr}; }
    static Value Get(const std::string& v) { return Value(v); }
    static bool Set(const Value& v, std::string& out, std::string& err) {
        if (!v.IsString()) return err = "expects a string, got " + v.ToString(), false;
        out = v.AsString();
        return true;
    }
};

namespace detail {
template <int N, class V>
bool SetVector(const Value& v, V& out, std::string& err, const char* what) {
    if (!v.IsList() || (v.AsList().size() != N && !(N == 4 && v.AsList().size() == 3)))
        return err = std::string("expects ") + what + ", got " + v.ToString(), false;
    out = V(1.0f);
    for (size_t i = 0; i < v.AsList().size(); ++i) {
        if (!v.AsList()[i].IsNumber())
            return err = std::string("expects ") + what + ", got " + v.ToString(), false;
        out[static_cast<int>(i)] = static_cast<float>(v.AsList()[i].AsNumber());
    }
    return true;
}
}  // namespace detail

template <>
struct FieldTraits<glm::vec3> {
    static KindInfo Info() { return {Kind::Vec3, typeid(void), nullptr}; }
    static Value Get(const glm::vec3& v) { return Value(Value::List{v.x, v.y, v.z}); }
    static bool Set(const Value& v, glm::vec3& out, std::string& err) {
        return detail::SetVector<3>(v, out, err, "[x, y, z]");
    }
};

// Colours are RGBA in 0..1; an authored [r, g, b] gets alpha 1.
template <>
struct FieldTraits<glm::vec4> {
    static KindInfo Info() { return {Kind::Color, typeid(void), nullptr}; }
    static Value Get(const glm::vec4& v) { return Value(Value::List{v.x, v.y, v.z, v.w}); }
    static bool Set(const Value& v, glm::vec4& out, std::string& err) {
        return detail::SetVector<4>(v, out, err, "[r, g, b, a]");
    }
};

template <>
struct FieldTraits<ObjectRef> {
    static KindInfo Info() { return {Kind::Object, typeid(void), nullptr}; }
    static Value Get(const ObjectRef& v) { return Value(v); }
    static bool Set(const Value& v, ObjectRef& out, std::string& err) {
        if (v.IsNull()) return out = nullptr, true;
        if (!v.IsObject() && !v.IsComponent()) return err = "expects an object, got " + v.ToString(), false;
        out = v.ObjectOf();
        return true;
    }
};

template <class C>
struct FieldTraits<std::shared_ptr<C>, std::enable_if_t<std::is_base_of_v<Component, C>>> {
    static KindInfo Info() { return {Kind::ComponentRef, typeid(C), nullptr}; }
    static Value Get(const std::shared_ptr<C>& v) { return Value(std::static_pointer_cast<Component>(v)); }
    static bool Set(const Value& v, std::shared_ptr<C>& out, std::string& err) {
        if (v.IsNull()) return out = nullptr, true;
        std::shared_ptr<C> c;
        if (v.IsComponent()) c = std::dynamic_pointer_cast<C>(v.AsComponent());
        if (!c && v.ObjectOf()) c = v.ObjectOf()->template GetComponentRef<C>();
        if (!c) return err = "expects a component of the field's type, got " + v.ToString(), false;
        out = std::move(c);
        return true;
    }
};

// A component a field points at without holding it (found by its owner, as
// the wheels under a truck are); read and written as a reference, and cleared
// by the registry when the component dies.
template <class C>
struct FieldTraits<C*, std::enable_if_t<std::is_base_of_v<Component, C>>> {
    static KindInfo Info() { return FieldTraits<std::shared_ptr<C>>::Info(); }
    static Value Get(C* v) {
        return v ? Value(std::static_pointer_cast<Component>(v->shared_from_this())) : Value();
    }
    static bool Set(const Value& v, C*& out, std::string& err) {
        std::shared_ptr<C> c;
        if (!FieldTraits<std::shared_ptr<C>>::Set(v, c, err)) return false;
        out = c.get();
        return true;
    }
};

template <class T>
struct FieldTraits<std::vector<T>> {
    static KindInfo Info() {
        return {Kind::List, typeid(void), std::make_shared<KindInfo>(FieldTraits<T>::Info())};
    }
    static Value Get(const std::vector<T>& v) {
        Value::List l;
        l.reserve(v.size());
        for (const auto& e : v)
            l.push_back(FieldTraits<T>::Get(e));
        return Value(std::move(l));
    }
    static bool Set(const Value& v, std::vector<T>& out, std::string& err) {
        if (!v.IsList()) return err = "expects a list, got " + v.ToString(), false;
        std::vector<T> tmp(v.AsList().size());
        for (size_t i = 0; i < tmp.size(); ++i) {
            T e{};
            if (!FieldTraits<T>::Set(v.AsList()[i], e, err))
                return err = "[" + std::to_string(i) + "]" + (err.starts_with('.') ? "" : " ") + err, false;
            tmp[i] = std::move(e);
        }
        out = std::move(tmp);
        return true;
    }
};

// A value record: a struct a field holds by value, written in scene files as
// a JSON object and read by scripts member by member (`@Garage.carList[2].price`).
// A struct becomes one by naming its members:
//
//   template <> struct eng::RecordTraits<Garage::carObjGroup> {
//       static constexpr auto members = std::make_tuple(eng::Member("car", &Garage::carObjGroup::car), ...);
//   };
//
// A member left out where a record is written keeps its value.
template <class T>
struct RecordTraits;

template <class T, class F>
struct RecordMember {
    const char* name;
    F T::*member;
};
template <class T, class F>
constexpr RecordMember<T, F> Member(const char* name, F T::*member) {
    return {name, member};
}

template <class T>
struct FieldTraits<T, std::void_t<decltype(RecordTraits<T>::members)>> {
    static KindInfo Info() {
        KindInfo k{Kind::Record, typeid(void), nullptr};
        std::apply(
            [&](const auto&... m) {
                (k.members.emplace_back(
                     m.name, std::make_shared<KindInfo>(FieldTraits<MemberType<decltype(m)>>::Info())),
                 ...);
            },
            RecordTraits<T>::members);
        return k;
    }
    static Value Get(const T& v) {
        Value::Record r;
        std::apply(
            [&](const auto&... m) {
                (r.push_back({m.name, FieldTraits<MemberType<decltype(m)>>::Get(v.*(m.member))}), ...);
            },
            RecordTraits<T>::members);
        return Value(std::move(r));
    }
    static bool Set(const Value& v, T& out, std::string& err) {
        if (!v.IsRecord()) return err = "expects a record {..}, got " + v.ToString(), false;
        T tmp = out;
        for (const Value::Member& given : v.AsRecord()) {
            bool known = false, ok = true;
            std::apply(
                [&](const auto&... m) {
                    ((given.name == m.name
                          ? (known = true, ok = ok && (FieldTraits<MemberType<decltype(m)>>::Set(
                                                           given.value, tmp.*(m.member), err) ||
                                                       (err = "." + given.name + " " + err, false)))
                          : false),
                     ...);
                },
                RecordTraits<T>::members);
            if (!known) return err = "has no member '" + given.name + "'", false;
            if (!ok) return false;
        }
        out = std::move(tmp);
        return true;
    }

  private:
    template <class M>
    struct MemberOf;
    template <class U, class F>
    struct MemberOf<RecordMember<U, F>> {
        using type = F;
    };
    template <class M>
    using MemberType = typename MemberOf<std::decay_t<M>>::type;
};

// Binding lists are written whole from scene files; scripts read them as a count.
template <>
struct FieldTraits<Bindings> {
    static KindInfo Info() { return {Kind::BindingList, typeid(void), nullptr}; }
    static Value Get(const Bindings& v) { return Value(static_cast<int>(v.size())); }
    static bool Set(const Value&, Bindings&, std::string& err) {
        return err = "binding lists are set from scene files only", false;
    }
};

}  // namespace eng
