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

struct TypeInfo {
    std::string name;
    std::type_index type = typeid(void);
    std::optional<std::type_index> baseType;
    int executionOrder = 0;
    std::function<std::unique_ptr<Component>()> create;  // empty for abstract types
    std::vector<MethodInfo> methods;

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
}  // namespace platform
