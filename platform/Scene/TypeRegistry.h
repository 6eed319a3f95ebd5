// TypeRegistry: registers component types once: the object model's entry (name, creation,
// execution order, bindable methods; platform/Core/TypeInfo.h) and the fields that scene data
// sets.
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

#include "platform/Core/Component.h"
#include "platform/Core/EventArgument.h"
#include "platform/Core/TypeInfo.h"
#include "platform/Scene/Serialization.h"

class Component;

// A field that scene data sets, read and written through its Serializer.
struct FieldInfo {
    std::string name;
    std::function<void(Component&, const nlohmann::json&, ReadContext&)> read;
    std::function<nlohmann::json(const Component&, WriteContext&)> write;
};

class TypeRegistry {
public:
    static const TypeInfo* Find(std::string_view name) { return platform::FindComponentType(name); }
    static const TypeInfo* Find(std::type_index type) { return platform::FindComponentType(type); }
    // Adds a type, or replaces an earlier entry of the same type together with its fields.
    static TypeInfo& Add(TypeInfo info);
    static void AddField(const TypeInfo& type, FieldInfo field);
    // Searches the bases too.
    static const FieldInfo* FindField(const TypeInfo& type, std::string_view field);
    // Every field of the bases, then the type's own, in registration order.
    static std::vector<const FieldInfo*> AllFields(const TypeInfo& type);
    // Only the fields the type itself registers, in registration order.
    static std::vector<const FieldInfo*> DeclaredFields(const TypeInfo& type);
    // Which fields a copy takes: those of the type and all its bases, or only its own.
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
        TypeRegistry::AddField(info_, std::move(f));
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
        constexpr Component::FrameCalls calls = Component::FrameCallsOf<T>();
        info.phases = (calls.fixedUpdate ? kFixedUpdatePhase : 0u) |
                      (calls.update ? kUpdatePhase : 0u) |
                      (calls.lateUpdate ? kLateUpdatePhase : 0u);
        TypeInfo& stored = TypeRegistry::Add(std::move(info));
        platform::RegisteredType<T>::info = &stored;
        if (build) {
            TypeBuilder<T> builder(stored);
            build(builder);
        }
    }
};
