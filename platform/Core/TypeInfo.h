// TypeInfo: what the object model knows of each component type: its name, how to create it, its
// base, its execution order and the methods that data may bind (button clicks, event lists,
// SendMessage). Component types register through RegisterComponent (platform/Scene/
// TypeRegistry.h), which also records the fields that scene data sets.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/Core/EventArgument.h"

class Component;

struct MethodInfo {
    std::string name;
    bool takesArgument = false;
    std::function<void(Component&, const EventArgument&)> invoke;
};

// Bits of TypeInfo::phases: the frame calls a type overrides, so only its components are visited
// by those passes.
inline constexpr unsigned kFixedUpdatePhase = 1u << 0;
inline constexpr unsigned kUpdatePhase = 1u << 1;
inline constexpr unsigned kLateUpdatePhase = 1u << 2;
inline constexpr unsigned kAllPhases = kFixedUpdatePhase | kUpdatePhase | kLateUpdatePhase;

struct TypeInfo {
    std::string name;
    std::type_index type = typeid(void);
    std::optional<std::type_index> baseType;
    int executionOrder = 0;
    std::function<std::unique_ptr<Component>()> create;  // empty for abstract types
    std::vector<MethodInfo> methods;
    // Which of FixedUpdate, Update and LateUpdate the type overrides; all of them unless the
    // registration says otherwise.
    unsigned phases = kAllPhases;
    // Dense and unique for the run, set when the type is first added (-1 before); kept when an
    // entry is replaced.
    int id = -1;
    // What dynamic_cast has answered so far for "is a component of this type a <type with id i>":
    // by id, -1 not asked yet, 0 no, 1 yes. The answer depends only on the two C++ types, so it
    // is asked once per pair; filled by component lookups.
    mutable std::vector<signed char> isKnownA;

    const TypeInfo* base() const;
    // This type or one of its registered bases.
    bool IsA(const TypeInfo& other) const;
    const MethodInfo* FindMethod(std::string_view method) const;  // searches bases too
};

namespace platform {
// The registered component types, by name and by C++ type; nullptr when not registered.
// Pointers stay valid for the whole run.
const TypeInfo* FindComponentType(std::string_view name);
const TypeInfo* FindComponentType(std::type_index type);
// Adds a type, or replaces the entry of a type registered before. Safe at static-init time.
TypeInfo& AddComponentType(TypeInfo info);

// The entry of the C++ type T once RegisterComponent has added it (nullptr before, and for types
// added otherwise): component lookups read it instead of searching the table.
template <class T>
struct RegisteredType {
    static inline const TypeInfo* info = nullptr;
};
}  // namespace platform
