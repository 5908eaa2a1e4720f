#pragma once

#include <glm/vec2.hpp>
#include <string>

#include "engine/data/field_traits.h"
#include "engine/input/gamepad.h"
#include "engine/input/keyboard.h"

namespace eng {

// 2D UI quantities (anchors, pivots, sizes) are authored as [x, y]; to the
// registry they are a list of two numbers.
template <>
struct FieldTraits<glm::vec2> {
    static KindInfo Info() {
        return {Kind::List, typeid(void), std::make_shared<KindInfo>(FieldTraits<float>::Info())};
    }
    static Value Get(const glm::vec2& v) { return Value(Value::List{v.x, v.y}); }
    static bool Set(const Value& v, glm::vec2& out, std::string& err) {
        if (!v.IsList() || v.AsList().size() != 2 || !v.AsList()[0].IsNumber() || !v.AsList()[1].IsNumber())
            return err = "expects [x, y], got " + v.ToString(), false;
        out = {static_cast<float>(v.AsList()[0].AsNumber()), static_cast<float>(v.AsList()[1].AsNumber())};
        return true;
    }
};

// Keys and pad buttons are written by name ("return", "dpad_left"); an
// unknown name fails the scene file when it is checked.
template <class T, std::optional<T> (*FromName)(std::string_view), const char* (*Name)(T)>
struct NamedInputTraits {
    static KindInfo Info() { return {Kind::String, typeid(void), nullptr}; }
    static Value Get(const T& v) { return Value(std::string(Name(v))); }
    static bool Set(const Value& v, T& out, std::string& err) {
        if (!v.IsString()) return err = "expects a name, got " + v.ToString(), false;
        const std::optional<T> named = FromName(v.AsString());
        if (!named) return err = "unknown name \"" + v.AsString() + "\"", false;
        out = *named;
        return true;
    }
};
template <>
struct FieldTraits<Key> : NamedInputTraits<Key, &KeyFromName, &KeyName> {};
template <>
struct FieldTraits<PadButton> : NamedInputTraits<PadButton, &PadButtonFromName, &PadButtonName> {};

}  // namespace eng
