#include "platform/Scene/TypeRegistry.h"

#include <map>

#include "platform/Core/Component.h"
#include "platform/Core/Transform.h"

namespace {
struct Registry {
    std::vector<std::unique_ptr<TypeInfo>> types;
    std::map<std::string, TypeInfo*, std::less<>> byName;
    std::map<std::type_index, TypeInfo*> byType;
};
Registry& registry() {
    static Registry r;
    return r;
}

// The engine's own Transform is registered here so data and copies can name it.
const RegisterComponent<Transform> transformRegistration("Transform", 0);
}  // namespace

TypeInfo& TypeRegistry::Add(TypeInfo info) {
    Registry& r = registry();
    auto it = r.byType.find(info.type);
    if (it != r.byType.end()) {
        *it->second = std::move(info);
        return *it->second;
    }
    r.types.push_back(std::make_unique<TypeInfo>(std::move(info)));
    TypeInfo* stored = r.types.back().get();
    r.byName[stored->name] = stored;
    r.byType[stored->type] = stored;
    return *stored;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) {
    Registry& r = registry();
    auto it = r.byName.find(name);
    return it == r.byName.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::Find(std::type_index type) {
    Registry& r = registry();
    auto it = r.byType.find(type);
    return it == r.byType.end() ? nullptr : it->second;
}

const TypeInfo* TypeInfo::base() const {
    return baseType ? TypeRegistry::Find(*baseType) : nullptr;
}

bool TypeInfo::IsA(const TypeInfo& other) const {
    for (const TypeInfo* t = this; t; t = t->base())
        if (t == &other) return true;
    return false;
}

const FieldInfo* TypeInfo::FindField(std::string_view field) const {
    for (const TypeInfo* t = this; t; t = t->base())
        for (auto& f : t->fields)
            if (f.name == field) return &f;
    return nullptr;
}

const MethodInfo* TypeInfo::FindMethod(std::string_view method) const {
    for (const TypeInfo* t = this; t; t = t->base())
        for (auto& m : t->methods)
            if (m.name == method) return &m;
    return nullptr;
}

std::vector<const FieldInfo*> TypeInfo::AllFields() const {
    std::vector<const FieldInfo*> out;
    if (const TypeInfo* b = base()) out = b->AllFields();
    for (auto& f : fields) out.push_back(&f);
    return out;
}

bool TypeRegistry::CopyFields(const Component& from, Component& to, FieldSet set) {
    const TypeInfo* type = from.typeInfo();
    if (!type || type != to.typeInfo()) return false;
    // References keep their targets: each is written as an index into this table.
    std::vector<Ref<Object>> targets;
    WriteContext write;
    write.refToken = [&targets](const Object* o) -> nlohmann::json {
        targets.emplace_back(const_cast<Object*>(o));
        return {{"$ext", targets.size() - 1}};
    };
    ReadContext read;
    read.file = "(field copy)";
    read.findCopied = [&targets](const nlohmann::json& token) -> Object* {
        size_t i = token.value("$ext", targets.size());
        return i < targets.size() ? targets[i].TryGet() : nullptr;
    };
    std::vector<const FieldInfo*> fields;
    if (set == FieldSet::All) {
        fields = type->AllFields();
    } else {
        for (const FieldInfo& f : type->fields) fields.push_back(&f);
    }
    for (const FieldInfo* f : fields) {
        ReadContext::Scope scope(read, f->name);
        f->read(to, f->write(from, write), read);
    }
    read.RunDeferred();
    return true;
}
