// TypeRegistry: what the engine knows of each component type: its name, how to create it, its
// execution order, the fields that scene data sets and the methods that data may bind (button
// clicks, event lists, SendMessage).
//
//   // RopeController.cpp
//   static const RegisterComponent<RopeController> registration("RopeController", 100,
//       [](auto& type) {
//           type.Field("dt", &RopeController::dt);
//           type.Method("OnCheckRopeTanglement", &RopeController::OnCheckRopeTanglement);
//       });
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/Scene/EventArgument.h"
#include "platform/Scene/Serialization.h"

class Component;

struct FieldInfo {
    std::string name;
    std::function<void(Component&, const nlohmann::json&, ReadContext&)> read;
    std::function<nlohmann::json(const Component&, WriteContext&)> write;
};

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
    std::vector<FieldInfo> fields;
    std::vector<MethodInfo> methods;

    const TypeInfo* base() const;
    // This type or one of its registered bases.
    bool IsA(const TypeInfo& other) const;
    const FieldInfo* FindField(std::string_view field) const;     // searches bases too
    const MethodInfo* FindMethod(std::string_view method) const;  // searches bases too
    // Every field of the bases, then this type's own, in registration order.
    std::vector<const FieldInfo*> AllFields() const;
};

class TypeRegistry {
public:
    static const TypeInfo* Find(std::string_view name);
    static const TypeInfo* Find(std::type_index type);
    static TypeInfo& Add(TypeInfo info);
    // Which fields a copy takes: those of the type and all its bases, or only those the type
    // itself registers.
    enum class FieldSet { All, Declared };
    // Copies the serialized fields of `from` into `to` (same registered type); references keep
    // their targets. Returns false when the types differ or are not registered.
    static bool CopyFields(const Component& from, Component& to, FieldSet set = FieldSet::All);
};

template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    template <class M, class C>
    requires std::is_base_of_v<C, T> TypeBuilder& Field(std::string name, M C::*member) {
        FieldInfo f;
        f.name = std::move(name);
        f.read = [member](Component& c, const nlohmann::json& j, ReadContext& ctx) {
            Serializer<M>::Read(j, static_cast<T&>(c).*member, ctx);
        };
        f.write = [member](const Component& c, WriteContext& ctx) {
            return Serializer<M>::Write(static_cast<const T&>(c).*member, ctx);
        };
        info_.fields.push_back(std::move(f));
        return *this;
    }

    template <class C>
    requires std::is_base_of_v<C, T> TypeBuilder& Method(std::string name, void (C::*method)()) {
        MethodInfo m;
        m.name = std::move(name);
        m.invoke = [method](Component& c, const EventArgument&) { (static_cast<T&>(c).*method)(); };
        info_.methods.push_back(std::move(m));
        return *this;
    }

    // A method that takes one argument (an int, a float, a bool, a text or a scene object).
    template <class C, class A>
    requires std::is_base_of_v<C, T> TypeBuilder& Method(std::string name, void (C::*method)(A)) {
        MethodInfo m;
        m.name = std::move(name);
        m.takesArgument = true;
        m.invoke = [method](Component& c, const EventArgument& arg) {
            (static_cast<T&>(c).*method)(ArgumentAs<std::remove_cvref_t<A>>(arg));
        };
        info_.methods.push_back(std::move(m));
        return *this;
    }

private:
    TypeInfo& info_;
};

// Registers T (deriving from Base) once, at static-initialisation time.
template <class T, class Base = Component>
struct RegisterComponent {
    RegisterComponent(std::string name, int executionOrder = 0,
                      std::function<void(TypeBuilder<T>&)> build = {}) {
        TypeInfo info;
        info.name = std::move(name);
        info.type = typeid(T);
        if constexpr (!std::is_same_v<Base, Component>)
            info.baseType = std::type_index(typeid(Base));
        info.executionOrder = executionOrder;
        if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
            info.create = [] { return std::unique_ptr<Component>(new T()); };
        TypeInfo& stored = TypeRegistry::Add(std::move(info));
        if (build) {
            TypeBuilder<T> builder(stored);
            build(builder);
        }
    }
};
