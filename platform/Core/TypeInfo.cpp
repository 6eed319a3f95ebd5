/*
 * Holds the registry of component types, which owns the entries and indexes them by name and by
 * C++ type. Bases are looked up in it on each call, so a base may be registered after its derived
 * type; until then the walks in IsA and FindMethod stop there.
 */
#include "platform/Core/TypeInfo.h"

#include <map>

namespace {
struct Table {
    std::vector<std::unique_ptr<TypeInfo>> types;
    std::map<std::string, TypeInfo*, std::less<>> byName;
    std::map<std::type_index, TypeInfo*> byType;
};
// Function-local so that registrations from other units' static initialisers work.
Table& table() {
    static Table t;
    return t;
}
}  // namespace

namespace platform {

TypeInfo& AddComponentType(TypeInfo info) {
    Table& t = table();
    auto it = t.byType.find(info.type);
    // A repeat registration overwrites the stored entry in place, so pointers handed out earlier
    // stay valid.
    if (it != t.byType.end()) {
        // Same C++ type: its id and what was learnt of its bases stay true.
        info.id = it->second->id;
        info.isKnownA = std::move(it->second->isKnownA);
        *it->second = std::move(info);
        return *it->second;
    }
    // The id is the entry's index in types: 0 for the first, and entries are not removed.
    info.id = static_cast<int>(t.types.size());
    info.isKnownA.clear();
    t.types.push_back(std::make_unique<TypeInfo>(std::move(info)));
    TypeInfo* stored = t.types.back().get();
    t.byName[stored->name] = stored;
    t.byType[stored->type] = stored;
    return *stored;
}

const TypeInfo* FindComponentType(std::string_view name) {
    Table& t = table();
    auto it = t.byName.find(name);
    return it == t.byName.end() ? nullptr : it->second;
}

const TypeInfo* FindComponentType(std::type_index type) {
    Table& t = table();
    auto it = t.byType.find(type);
    return it == t.byType.end() ? nullptr : it->second;
}

}  // namespace platform

const TypeInfo* TypeInfo::base() const {
    return baseType ? platform::FindComponentType(*baseType) : nullptr;
}

bool TypeInfo::IsA(const TypeInfo& other) const {
    // Comparing addresses is enough because a C++ type has one entry.
    for (const TypeInfo* t = this; t; t = t->base())
        if (t == &other) return true;
    return false;
}

const MethodInfo* TypeInfo::FindMethod(std::string_view method) const {
    // Derived types are searched first, so their method hides a base's of the same name.
    for (const TypeInfo* t = this; t; t = t->base())
        for (auto& m : t->methods)
            if (m.name == method) return &m;
    return nullptr;
}
