/*
 * Keeps the serialized fields of registered component types in one table keyed by type, apart from
 * the type entries themselves. A type is added first and its fields after it, and lookups follow
 * the chain of bases. A field copy passes each value through its JSON write and directly into the
 * matching read, so it follows the same rules as scene data.
 */
#include "platform/Scene/TypeRegistry.h"

#include <map>

#include "platform/Core/Component.h"
#include "platform/Core/Transform.h"

namespace {
// Fields by type, in registration order.
std::map<std::type_index, std::vector<FieldInfo>>& fields() {
    // Built on first call, because registrations in other source files may run before this file's
    // own statics.
    static std::map<std::type_index, std::vector<FieldInfo>> byType;
    return byType;
}

// The engine's own Transform is registered here so data and copies can name it.
const RegisterComponent<Transform> transformRegistration("Transform", 0);
}  // namespace

TypeInfo& TypeRegistry::Add(TypeInfo info) {
    fields().erase(info.type);
    return platform::AddComponentType(std::move(info));
}

void TypeRegistry::AddField(const TypeInfo& type, FieldInfo field) {
    fields()[type.type].push_back(std::move(field));
}

const FieldInfo* TypeRegistry::FindField(const TypeInfo& type, std::string_view field) {
    // Starts at the type itself, so its own field wins over a base field of the same name.
    for (const TypeInfo* t = &type; t; t = t->base()) {
        auto it = fields().find(t->type);
        if (it == fields().end()) continue;
        for (auto& f : it->second)
            if (f.name == field) return &f;
    }
    return nullptr;
}

std::vector<const FieldInfo*> TypeRegistry::AllFields(const TypeInfo& type) {
    std::vector<const FieldInfo*> out;
    if (const TypeInfo* b = type.base()) out = AllFields(*b);
    auto it = fields().find(type.type);
    if (it != fields().end())
        for (auto& f : it->second) out.push_back(&f);
    return out;
}

std::vector<const FieldInfo*> TypeRegistry::DeclaredFields(const TypeInfo& type) {
    std::vector<const FieldInfo*> out;
    auto it = fields().find(type.type);
    if (it != fields().end())
        for (auto& f : it->second) out.push_back(&f);
    return out;
}

bool TypeRegistry::CopyFields(const Component& from, Component& to, FieldSet set) {
    const TypeInfo* type = from.typeInfo();
    if (!type || type != to.typeInfo()) return false;
    // References keep their targets: each is written as an index into this table.
    std::vector<Ref<Object>> targets;
    WriteContext write;
    // The third reference written becomes {"$ext": 2}; an index stays valid when the vector grows.
    write.refToken = [&targets](const Object* o) -> nlohmann::json {
        targets.emplace_back(const_cast<Object*>(o));
        return {{"$ext", targets.size() - 1}};
    };
    ReadContext read;
    read.file = "(field copy)";
    read.findCopied = [&targets](const nlohmann::json& token) -> Object* {
        // A token without "$ext" yields the table size, which fails the range test and gives null.
        size_t i = token.value("$ext", targets.size());
        return i < targets.size() ? targets[i].TryGet() : nullptr;
    };
    const auto copied = set == FieldSet::All ? AllFields(*type) : DeclaredFields(*type);
    for (const FieldInfo* f : copied) {
        ReadContext::Scope scope(read, f->name);
        f->read(to, f->write(from, write), read);
    }
    // Deferred reads may call findCopied, so they must finish while targets is alive.
    read.RunDeferred();
    return true;
}
