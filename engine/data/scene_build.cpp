#include "engine/data/scene_build.h"

#include <unordered_map>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/data/json_reader.h"
#include "engine/data/registry.h"

namespace eng {
namespace {

using nlohmann::json;

class Resolver {
  public:
    Resolver(const std::vector<const ObjectDesc*>& descs, const std::vector<ObjectRef>& objects) {
        for (size_t i = 0; i < descs.size(); ++i)
            byPath_.emplace(descs[i]->path, objects[i]);  // first name wins
    }
    ObjectRef Object(const std::string& path, const ObjectRef& self) const {
        if (path == ".") return self;
        std::string p = path;
        while (!p.empty() && p.front() == '/')
            p.erase(0, 1);
        auto it = byPath_.find(p);
        return it == byPath_.end() ? nullptr : it->second;
    }

  private:
    std::unordered_map<std::string, ObjectRef> byPath_;
};

Value ToValue(const json& v, const KindInfo& kind, const Resolver& r, const Registry& registry,
              const ObjectRef& self) {
    switch (kind.kind) {
        case Kind::Bool:
            return Value(v.get<bool>());
        case Kind::Int:
            return Value(v.get<int>());
        case Kind::Float:
            return Value(v.get<double>());
        case Kind::String:
            return Value(v.get<std::string>());
        case Kind::Vec3:
        case Kind::Color: {
            Value::List l;
            for (const auto& e : v)
                l.push_back(Value(e.get<double>()));
            return Value(std::move(l));
        }
        case Kind::Object:
            return v.is_null() ? Value(ObjectRef()) : Value(r.Object(v.get<std::string>(), self));
        case Kind::ComponentRef: {
            // Plain null: a null component pointer would read as a component of the wrong type.
            if (v.is_null()) return Value();
            ObjectRef o = r.Object(v.get<std::string>(), self);
            // A prefab is only the first root of its file: a reference checked
            // against the other roots has nothing to point at here.
            if (!o) return Value();
            const TypeInfo* want = kind.component == typeid(void) ? nullptr : registry.Find(kind.component);
            for (const auto& c : o->components())
                if (!want || registry.TypeOf(*c) == want) return Value(c);
            return Value(o);
        }
        case Kind::List: {
            Value::List l;
            for (const auto& e : v)
                l.push_back(ToValue(e, *kind.element, r, registry, self));
            return Value(std::move(l));
        }
        case Kind::Record: {
            // Only what the file gives: the members it leaves out keep their values.
            Value::Record rec;
            for (const auto& [name, member] : kind.members)
                if (v.contains(name)) rec.push_back({name, ToValue(v[name], *member, r, registry, self)});
            return Value(std::move(rec));
        }
        case Kind::BindingList:
            break;
    }
    return Value();
}

Value Literal(const json& a) {
    if (a.is_boolean()) return Value(a.get<bool>());
    if (a.is_number_integer()) return Value(a.get<int>());
    if (a.is_number()) return Value(a.get<double>());
    if (a.is_string()) return Value(a.get<std::string>());
    return Value();
}

}  // namespace

SceneFileBuild::SceneFileBuild(World& world, const Registry& registry, SceneDesc desc)
    : world_(world), registry_(registry), desc_(std::move(desc)) {
    std::function<void(const ObjectDesc&, int)> visit = [&](const ObjectDesc& o, int parent) {
        const int index = static_cast<int>(order_.size());
        order_.push_back({&o, parent});
        for (const auto& c : o.children)
            visit(c, index);
    };
    for (const auto& r : desc_.roots)
        visit(r, -1);
}

float SceneFileBuild::progress() const {
    if (done_) return 1.0f;
    // The field pass counts as one more object.
    return static_cast<float>(next_) / static_cast<float>(order_.size() + 1);
}

bool SceneFileBuild::Step(int budget) {
    for (int n = 0; n < budget && next_ < order_.size(); ++n, ++next_) {
        const Pending& p = order_[next_];
        const ObjectDesc& d = *p.desc;
        ObjectRef o = world_.CreateDetached(d.name);
        o->SetTag(d.tag);
        o->layer = d.layer;
        o->SetActive(d.active);
        o->transform().localPosition = d.position;
        o->transform().SetLocalEulerAngles(d.rotation);
        o->transform().localScale = d.scale;
        if (p.parent >= 0) {
            o->SetParent(built_[static_cast<size_t>(p.parent)].get(), false);
        } else {
            roots_.push_back(o);
        }
        for (const auto& c : d.components) {
            auto component = c.type->create();
            component->SetEnabled(c.enabled);
            o->AddComponent(component);
        }
        built_.push_back(std::move(o));
    }
    if (next_ == order_.size() && !done_) {
        AssignFields();
        done_ = true;
    }
    return true;
}

void SceneFileBuild::AssignFields() {
    std::vector<const ObjectDesc*> descs;
    for (const auto& p : order_)
        descs.push_back(p.desc);
    const Resolver resolver(descs, built_);
    for (size_t i = 0; i < order_.size(); ++i) {
        const ObjectDesc& d = *order_[i].desc;
        const ObjectRef& o = built_[i];
        for (size_t k = 0; k < d.components.size(); ++k) {
            const ComponentDesc& cd = d.components[k];
            Component& c = *o->components()[k];
            for (auto it = cd.fields.begin(); it != cd.fields.end(); ++it) {
                const FieldInfo& f = *cd.type->Field(it.key());
                if (f.kind.kind == Kind::BindingList) {
                    Bindings list;
                    for (const auto& b : *it) {
                        Binding binding;
                        binding.object = resolver.Object(b["object"].get<std::string>(), o);
                        binding.component = b["component"].get<std::string>();
                        binding.operation = b["operation"].get<std::string>();
                        if (b.contains("args"))
                            for (const auto& a : b["args"])
                                binding.args.push_back(Literal(a));
                        list.push_back(std::move(binding));
                    }
                    f.setBindings(c, std::move(list));
                    continue;
                }
                std::string error;
                if (!f.set(c, ToValue(*it, f.kind, resolver, registry_, o), error))
                    log::Warning(DataError(desc_.file, cd.place + "/" + it.key(), error));
            }
        }
    }
}

std::vector<ObjectRef> BuildScene(World& world, const Registry& registry, const SceneDesc& desc) {
    SceneFileBuild build(world, registry, desc);
    while (!build.done())
        build.Step(1 << 30);
    return build.TakeRoots();
}

}  // namespace eng
