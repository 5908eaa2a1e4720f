#include "engine/data/scene_file.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <set>

#include "engine/data/json_reader.h"
#include "engine/data/registry.h"
#include "engine/data/suggest.h"

namespace eng {
namespace {

using nlohmann::json;

// Thrown inside the parser only; ParseSceneFile turns it into the error line.
struct SceneError {
    std::string place;
    std::string problem;
};

[[noreturn]] void Fail(const std::string& place, std::string problem) {
    throw SceneError{place, std::move(problem)};
}

std::string Describe(const json& j) {
    return DescribeJson(j);
}

// A float field takes what a float holds: 1e300 would turn into infinity.
bool FitsFloat(const json& v) {
    return v.is_number() && std::fabs(v.get<double>()) <= FLT_MAX;
}

std::string Nearest(const TypeInfo& type, const std::string& field) {
    return DidYouMean(field, type.FieldNames());
}

constexpr int kMaxDepth = 64;  // deeper nesting is a broken file, not a scene

class Parser {
  public:
    Parser(const Registry& registry, SceneDesc& out) : registry_(registry), out_(out) {}

    void Run(const json& root) {
        if (!root.is_object()) Fail("/", "the file must hold a JSON object with an \"objects\" list");
        for (auto it = root.begin(); it != root.end(); ++it)
            if (it.key() != "objects") Fail("/" + it.key(), "unknown key (a scene holds only \"objects\")");
        if (!root.contains("objects") || !root["objects"].is_array())
            Fail("/objects", "missing list of objects");
        const json& objects = root["objects"];
        for (size_t i = 0; i < objects.size(); ++i)
            out_.roots.push_back(ParseObject(objects[i], "/objects/" + std::to_string(i), "", 0));
        // References are checked once every object is known, so they may point forwards.
        for (auto& r : out_.roots)
            CheckReferences(r);
    }

  private:
    ObjectDesc ParseObject(const json& j, const std::string& place, const std::string& parentPath,
                           int depth) {
        if (depth > kMaxDepth) Fail(place, "objects nested deeper than " + std::to_string(kMaxDepth));
        if (!j.is_object()) Fail(place, "expected an object, got " + Describe(j));
        ObjectDesc o;
        static const std::set<std::string> keys = {"name",     "tag",   "layer",      "active",  "position",
                                                   "rotation", "scale", "components", "children"};
        for (auto it = j.begin(); it != j.end(); ++it)
            if (!keys.count(it.key()))
                Fail(JsonPath(place, it.key()),
                     "unknown object key" +
                         DidYouMean(it.key(), std::vector<std::string>(keys.begin(), keys.end())));
        if (!j.contains("name") || !j["name"].is_string() || j["name"].get<std::string>().empty())
            Fail(place + "/name", "every object needs a non-empty string name");
        o.name = j["name"].get<std::string>();
        if (o.name.find('/') != std::string::npos) Fail(place + "/name", "a name cannot contain '/'");
        o.path = parentPath.empty() ? o.name : parentPath + "/" + o.name;
        const std::string at = place + " ('" + o.path + "')";
        if (j.contains("tag")) {
            if (!j["tag"].is_string()) Fail(at + "/tag", "expected a string, got " + Describe(j["tag"]));
            o.tag = j["tag"].get<std::string>();
        }
        if (j.contains("layer")) {
            const json& l = j["layer"];
            if (!l.is_number_integer() || l.get<long long>() < 0 || l.get<long long>() > 31)
                Fail(at + "/layer", "expected an int 0..31, got " + Describe(l));
            o.layer = l.get<int>();
        }
        if (j.contains("active")) {
            if (!j["active"].is_boolean())
                Fail(at + "/active", "expected a bool, got " + Describe(j["active"]));
            o.active = j["active"].get<bool>();
        }
        ReadVec3(j, "position", at, o.position);
        ReadVec3(j, "rotation", at, o.rotation);
        ReadVec3(j, "scale", at, o.scale);
        ++out_.objectCount;

        if (j.contains("components")) {
            const json& cs = j["components"];
            if (!cs.is_array()) Fail(at + "/components", "expected a list, got " + Describe(cs));
            for (size_t i = 0; i < cs.size(); ++i)
                o.components.push_back(ParseComponent(cs[i], at + "/components/" + std::to_string(i)));
        }
        if (j.contains("children")) {
            const json& ch = j["children"];
            if (!ch.is_array()) Fail(at + "/children", "expected a list, got " + Describe(ch));
            for (size_t i = 0; i < ch.size(); ++i)
                o.children.push_back(
                    ParseObject(ch[i], place + "/children/" + std::to_string(i), o.path, depth + 1));
        }
        return o;
    }

    static void ReadVec3(const json& j, const char* key, const std::string& at, glm::vec3& out) {
        if (!j.contains(key)) return;
        const json& v = j[key];
        if (!v.is_array() || v.size() != 3 || !FitsFloat(v[0]) || !FitsFloat(v[1]) || !FitsFloat(v[2]))
            Fail(at + "/" + key, "expected [x, y, z], got " + Describe(v));
        out = {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
    }

    ComponentDesc ParseComponent(const json& j, const std::string& place) {
        if (!j.is_object()) Fail(place, "expected a component object, got " + Describe(j));
        if (!j.contains("type") || !j["type"].is_string())
            Fail(place + "/type", "every component needs a type name");
        const std::string type = j["type"].get<std::string>();
        ComponentDesc c;
        c.type = registry_.Find(type);
        if (!c.type) {
            const std::string s = registry_.Suggest(type);
            Fail(place + "/type", "component '" + type + "' is not registered" +
                                      (s.empty() ? "" : " (did you mean '" + s + "'?)"));
        }
        if (!c.type->create) Fail(place + "/type", "'" + type + "' is static: it has no instances to place");
        c.place = place + " (" + type + ")";
        for (auto it = j.begin(); it != j.end(); ++it) {
            if (it.key() == "type") continue;
            if (it.key() == "enabled") {
                if (!it->is_boolean()) Fail(c.place + "/enabled", "expected a bool, got " + Describe(*it));
                c.enabled = it->get<bool>();
                continue;
            }
            const FieldInfo* f = c.type->Field(it.key());
            if (!f) {
                Fail(c.place + "/" + it.key(),
                     type + " has no field '" + it.key() + "'" + Nearest(*c.type, it.key()));
            }
            CheckShape(*it, f->kind, c.place + "/" + it.key(), 0);
            c.fields[it.key()] = *it;
        }
        return c;
    }

    // Checks the JSON type of a field value; references are checked later.
    void CheckShape(const json& v, const KindInfo& kind, const std::string& place, int depth) {
        if (depth > kMaxDepth) Fail(place, "lists nested too deep");
        auto expect = [&](bool ok, const char* what) {
            if (!ok) Fail(place, std::string("expected ") + what + ", got " + Describe(v));
        };
        auto numbers = [&](size_t lo, size_t hi) {
            if (!v.is_array() || v.size() < lo || v.size() > hi) return false;
            for (const auto& e : v)
                if (!FitsFloat(e)) return false;
            return true;
        };
        switch (kind.kind) {
            case Kind::Bool:
                expect(v.is_boolean(), "a bool");
                break;
            case Kind::Int:
                // Unsigned first: read as signed, a number above 2^63 wraps into range.
                expect(v.is_number_unsigned() ? v.get<unsigned long long>() <= INT32_MAX
                                              : v.is_number_integer() && v.get<long long>() >= INT32_MIN &&
                                                    v.get<long long>() <= INT32_MAX,
                       "a 32-bit int");
                break;
            case Kind::Float:
                expect(FitsFloat(v), "a number that fits a float");
                break;
            case Kind::String:
                expect(v.is_string(), "a string");
                break;
            case Kind::Vec3:
                expect(numbers(3, 3), "[x, y, z]");
                break;
            case Kind::Color:
                expect(numbers(3, 4), "[r, g, b] or [r, g, b, a]");
                break;
            case Kind::Object:
            case Kind::ComponentRef:
                expect(v.is_string() || v.is_null(), "a path to an object, or null");
                break;
            case Kind::List:
                expect(v.is_array(), "a list");
                for (size_t i = 0; i < v.size(); ++i)
                    CheckShape(v[i], *kind.element, place + "/" + std::to_string(i), depth + 1);
                break;
            case Kind::Record: {
                expect(v.is_object(), "a record {..}");
                std::vector<std::string> names;
                for (const auto& [name, _] : kind.members)
                    names.push_back(name);
                for (auto it = v.begin(); it != v.end(); ++it) {
                    const auto m = std::find_if(kind.members.begin(), kind.members.end(),
                                                [&](const auto& e) { return e.first == it.key(); });
                    if (m == kind.members.end())
                        Fail(JsonPath(place, it.key()), "unknown member" + DidYouMean(it.key(), names));
                    CheckShape(*it, *m->second, JsonPath(place, it.key()), depth + 1);
                }
                break;
            }
            case Kind::BindingList:
                expect(v.is_array(), "a list of {object, component, operation}");
                for (size_t i = 0; i < v.size(); ++i)
                    CheckBindingShape(v[i], place + "/" + std::to_string(i));
                break;
        }
    }

    void CheckBindingShape(const json& b, const std::string& place) {
        if (!b.is_object()) Fail(place, "expected {object, component, operation}, got " + Describe(b));
        for (auto it = b.begin(); it != b.end(); ++it)
            if (it.key() != "object" && it.key() != "component" && it.key() != "operation" &&
                it.key() != "args")
                Fail(JsonPath(place, it.key()),
                     "unknown binding key" +
                         DidYouMean(it.key(), {"object", "component", "operation", "args"}));
        for (const char* k : {"object", "component", "operation"})
            if (!b.contains(k) || !b[k].is_string())
                Fail(place + "/" + k, "a binding needs a string " + std::string(k));
        if (b.contains("args")) {
            if (!b["args"].is_array()) Fail(place + "/args", "expected a list, got " + Describe(b["args"]));
            for (const auto& a : b["args"]) {
                if (!a.is_primitive() || a.is_null())
                    Fail(place + "/args", "arguments are numbers, bools or strings");
                // Whole numbers are passed as ints: wider ones would be cut.
                if (a.is_number_integer() &&
                    (a.is_number_unsigned() ? a.get<uint64_t>() > INT32_MAX
                                            : a.get<int64_t>() < INT32_MIN || a.get<int64_t>() > INT32_MAX))
                    Fail(place + "/args", "a whole-number argument must fit 32 bits");
                if (a.is_number_float() && !FitsFloat(a))
                    Fail(place + "/args", "a number argument must fit a float");
            }
        }
        const std::string type = b["component"].get<std::string>();
        const TypeInfo* info = registry_.Find(type);
        if (!info) Fail(place + "/component", "component '" + type + "' is not registered");
        const OperationInfo* op = info->Operation(b["operation"].get<std::string>());
        if (!op)
            Fail(place + "/operation",
                 type + " has no operation '" + b["operation"].get<std::string>() + "'");
        const size_t argc = b.contains("args") ? b["args"].size() : 0;
        if (argc != op->arity)
            Fail(place + "/args",
                 type + "." + op->name + " takes " + std::to_string(op->arity) + " argument(s)");
    }

    // --- references --------------------------------------------------------------

    void CheckReferences(ObjectDesc& o) {
        for (auto& c : o.children)
            CheckReferences(c);
        for (auto& c : o.components)
            for (auto it = c.fields.begin(); it != c.fields.end(); ++it)
                CheckRefs(*it, c.type->Field(it.key())->kind, c.place + "/" + it.key(), o);
    }

    const ObjectDesc* Resolve(const std::string& path, const ObjectDesc& self) {
        if (path == ".") return &self;
        std::string p = path;
        while (!p.empty() && p.front() == '/')
            p.erase(0, 1);
        return FindDesc(p);
    }

    const ObjectDesc* FindDesc(const std::string& path) const {
        const std::vector<ObjectDesc>* level = &out_.roots;
        const ObjectDesc* found = nullptr;
        size_t start = 0;
        while (start <= path.size()) {
            const size_t slash = path.find('/', start);
            const std::string part =
                path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
            found = nullptr;
            for (const auto& o : *level)
                if (o.name == part) {
                    found = &o;
                    break;
                }
            if (!found) return nullptr;
            if (slash == std::string::npos) return found;
            level = &found->children;
            start = slash + 1;
        }
        return found;
    }

    void CheckRefs(const json& v, const KindInfo& kind, const std::string& place, const ObjectDesc& self) {
        if (kind.kind == Kind::Object || kind.kind == Kind::ComponentRef) {
            if (v.is_null()) return;
            const ObjectDesc* target = Resolve(v.get<std::string>(), self);
            if (!target) Fail(place, "no object at path \"" + v.get<std::string>() + "\" in this file");
            if (kind.kind == Kind::ComponentRef && kind.component != typeid(void)) {
                const TypeInfo* want = registry_.Find(kind.component);
                bool has = false;
                for (const auto& c : target->components)
                    has = has || c.type == want;
                if (!has)
                    Fail(place, "'" + target->path + "' has no " + (want ? want->name : std::string("such")) +
                                    " component");
            }
        } else if (kind.kind == Kind::List) {
            for (size_t i = 0; i < v.size(); ++i)
                CheckRefs(v[i], *kind.element, place + "/" + std::to_string(i), self);
        } else if (kind.kind == Kind::Record) {
            for (const auto& [name, member] : kind.members)
                if (v.contains(name)) CheckRefs(v[name], *member, JsonPath(place, name), self);
        } else if (kind.kind == Kind::BindingList) {
            for (size_t i = 0; i < v.size(); ++i) {
                const std::string path = v[i]["object"].get<std::string>();
                const ObjectDesc* target = Resolve(path, self);
                const std::string at = place + "/" + std::to_string(i) + "/object";
                if (!target) Fail(at, "no object at path \"" + path + "\" in this file");
                const TypeInfo* want = registry_.Find(v[i]["component"].get<std::string>());
                const OperationInfo* op = want->Operation(v[i]["operation"].get<std::string>());
                bool has = op->isStatic;
                for (const auto& c : target->components)
                    has = has || c.type == want;
                if (!has) Fail(at, "'" + target->path + "' has no " + want->name + " component");
            }
        }
    }

    const Registry& registry_;
    SceneDesc& out_;
};

}  // namespace

bool ParseSceneFile(const std::string& text, const std::string& file, const Registry& registry,
                    SceneDesc& out, std::string& error) {
    out = SceneDesc{};
    out.file = file;
    json root;
    if (!ParseJson(text, file, root, error)) return false;
    try {
        Parser(registry, out).Run(root);
    } catch (const SceneError& e) {
        error = DataError(file, e.place, e.problem);
        out = SceneDesc{};
        return false;
    } catch (const std::exception& e) {
        error = DataError(file, "/", e.what());
        out = SceneDesc{};
        return false;
    }
    return true;
}

}  // namespace eng
