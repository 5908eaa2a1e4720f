#pragma once

#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace eng {

class GameObject;
class Component;

// A dynamically typed value: what a registered field reads and writes, what an
// operation takes, and what the scenario runner compares. Numbers keep their
// kind (int vs float) so a script can tell a 32-bit int from a float.
class Value {
  public:
    using List = std::vector<Value>;
    // A value record: named members in their declared order (a struct a
    // field holds by value, such as one entry of a list of trucks).
    struct Member;
    using Record = std::vector<Member>;
    using Storage = std::variant<std::monostate, bool, int, double, std::string, std::shared_ptr<GameObject>,
                                 std::shared_ptr<Component>, std::shared_ptr<List>, std::shared_ptr<Record>>;

    Value() = default;
    Value(bool b) : v_(b) {}
    Value(int i) : v_(i) {}
    Value(float f) : v_(static_cast<double>(f)) {}
    Value(double d) : v_(d) {}
    Value(std::string s) : v_(std::move(s)) {}
    Value(const char* s) : v_(std::string(s)) {}
    Value(std::shared_ptr<GameObject> o) : v_(std::move(o)) {}
    Value(std::shared_ptr<Component> c) : v_(std::move(c)) {}
    Value(List l) : v_(std::make_shared<List>(std::move(l))) {}
    Value(Record r);

    bool IsNull() const { return std::holds_alternative<std::monostate>(v_); }
    bool IsBool() const { return std::holds_alternative<bool>(v_); }
    bool IsInt() const { return std::holds_alternative<int>(v_); }
    bool IsFloat() const { return std::holds_alternative<double>(v_); }
    bool IsNumber() const { return IsInt() || IsFloat() || IsBool(); }
    bool IsString() const { return std::holds_alternative<std::string>(v_); }
    bool IsObject() const { return std::holds_alternative<std::shared_ptr<GameObject>>(v_); }
    bool IsComponent() const { return std::holds_alternative<std::shared_ptr<Component>>(v_); }
    bool IsList() const { return std::holds_alternative<std::shared_ptr<List>>(v_); }
    bool IsRecord() const { return std::holds_alternative<std::shared_ptr<Record>>(v_); }

    bool AsBool() const;
    int AsInt() const;
    double AsNumber() const;
    const std::string& AsString() const;
    const std::shared_ptr<GameObject>& AsObject() const { return std::get<std::shared_ptr<GameObject>>(v_); }
    const std::shared_ptr<Component>& AsComponent() const { return std::get<std::shared_ptr<Component>>(v_); }
    const List& AsList() const { return *std::get<std::shared_ptr<List>>(v_); }
    const Record& AsRecord() const { return *std::get<std::shared_ptr<Record>>(v_); }
    // A record's member by name; null when this is no record or has no such member.
    const Value* Find(const std::string& member) const;

    // The object a value stands for: the object itself, or a component's object.
    std::shared_ptr<GameObject> ObjectOf() const;

    // "int", "float", "bool", "string", "object", "component", "list", "record", "null".
    const char* KindName() const;
    // Human-readable form for failure messages: 3, 0.25, "text", /Path/To/Object, Type@/Path, [..],
    // {name: .., other: ..}
    std::string ToString() const;

    const Storage& storage() const { return v_; }

  private:
    Storage v_;
};

struct Value::Member {
    std::string name;
    Value value;
};

inline Value::Value(Record r) : v_(std::make_shared<Record>(std::move(r))) {}

}  // namespace eng
