#include "engine/data/value.h"

#include <charconv>
#include <cmath>

#include "engine/core/game_object.h"

namespace eng {

bool Value::AsBool() const {
    if (auto* b = std::get_if<bool>(&v_)) return *b;
    if (auto* i = std::get_if<int>(&v_)) return *i != 0;
    if (auto* d = std::get_if<double>(&v_)) return *d != 0.0;
    if (IsObject()) return AsObject() != nullptr;
    if (IsComponent()) return AsComponent() != nullptr;
    return false;
}

int Value::AsInt() const {
    if (auto* i = std::get_if<int>(&v_)) return *i;
    if (auto* b = std::get_if<bool>(&v_)) return *b ? 1 : 0;
    if (auto* d = std::get_if<double>(&v_)) {
        if (!std::isfinite(*d)) return 0;
        if (*d >= 2147483647.0) return 2147483647;
        if (*d <= -2147483648.0) return -2147483647 - 1;
        return static_cast<int>(*d);  // truncates, like a cast in game code
    }
    return 0;
}

double Value::AsNumber() const {
    if (auto* d = std::get_if<double>(&v_)) return *d;
    if (auto* i = std::get_if<int>(&v_)) return *i;
    if (auto* b = std::get_if<bool>(&v_)) return *b ? 1.0 : 0.0;
    return 0.0;
}

const std::string& Value::AsString() const {
    static const std::string empty;
    if (auto* s = std::get_if<std::string>(&v_)) return *s;
    return empty;
}

const Value* Value::Find(const std::string& member) const {
    if (!IsRecord()) return nullptr;
    for (const Member& m : AsRecord())
        if (m.name == member) return &m.value;
    return nullptr;
}

std::shared_ptr<GameObject> Value::ObjectOf() const {
    if (IsObject()) return AsObject();
    if (IsComponent() && AsComponent()) return AsComponent()->gameObject().shared_from_this();
    return nullptr;
}

const char* Value::KindName() const {
    switch (v_.index()) {
        case 0:
            return "null";
        case 1:
            return "bool";
        case 2:
            return "int";
        case 3:
            return "float";
        case 4:
            return "string";
        case 5:
            return "object";
        case 6:
            return "component";
        case 7:
            return "list";
        case 8:
            return "record";
    }
    return "?";
}

std::string Value::ToString() const {
    switch (v_.index()) {
        case 0:
            return "null";
        case 1:
            return std::get<bool>(v_) ? "true" : "false";
        case 2:
            return std::to_string(std::get<int>(v_));
        case 3: {
            char buf[64];
            auto res = std::to_chars(buf, buf + sizeof buf, std::get<double>(v_));
            std::string s(buf, res.ptr);
            if (s.find_first_of(".eEn") == std::string::npos) s += ".0";
            return s;
        }
        case 4: {
            std::string s = "\"";
            for (char c : AsString()) {
                if (c == '"' || c == '\\') s += '\\';
                s += c;
            }
            return s + "\"";
        }
        case 5:
            return AsObject() ? AsObject()->Path() : "null";
        case 6:
            return AsComponent() ? AsComponent()->TypeName() + "@" + AsComponent()->gameObject().Path()
                                 : "null";
        case 7: {
            std::string s = "[";
            const List& l = AsList();
            for (size_t i = 0; i < l.size(); ++i)
                s += (i ? ", " : "") + l[i].ToString();
            return s + "]";
        }
        case 8: {
            std::string s = "{";
            const Record& r = AsRecord();
            for (size_t i = 0; i < r.size(); ++i)
                s += (i ? ", " : "") + r[i].name + ": " + r[i].value.ToString();
            return s + "}";
        }
    }
    return "?";
}

}  // namespace eng
