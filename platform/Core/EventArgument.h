// The argument that data may bind to a method: none, a number, a flag, a text or a scene object.
#pragma once

#include <stdexcept>
#include <string>
#include <type_traits>
#include <variant>

#include "platform/Core/Object.h"

class GameObject;

using EventArgument = std::variant<std::monostate, int, float, bool, std::string, Ref<Object>>;

// The branch is picked at compile time from A. An argument of another kind gives A's zero value
// rather than an error, so an unbound argument arrives as 0, false, empty text or nullptr.
template <class A>
A ArgumentAs(const EventArgument& arg) {
    if constexpr (std::is_same_v<A, int>) {
        if (auto* v = std::get_if<int>(&arg)) return *v;
        // The cast drops the fraction: 2.9 arrives as 2 and -2.9 as -2.
        if (auto* f = std::get_if<float>(&arg)) return static_cast<int>(*f);
        return 0;
    } else if constexpr (std::is_same_v<A, float>) {
        if (auto* v = std::get_if<float>(&arg)) return *v;
        if (auto* i = std::get_if<int>(&arg)) return static_cast<float>(*i);
        return 0.0f;
    } else if constexpr (std::is_same_v<A, bool>) {
        if (auto* v = std::get_if<bool>(&arg)) return *v;
        return false;
    } else if constexpr (std::is_same_v<A, std::string>) {
        if (auto* v = std::get_if<std::string>(&arg)) return *v;
        return {};
    } else if constexpr (std::is_pointer_v<A>) {
        using T = std::remove_pointer_t<A>;
        // Gives nullptr both when the reference yields no object and when the object is not a T.
        if (auto* v = std::get_if<Ref<Object>>(&arg)) return dynamic_cast<T*>(v->TryGet());
        return nullptr;
    } else {
        // Depends on A, so it fails only when an unsupported type is instantiated.
        static_assert(!sizeof(A), "unsupported method argument type");
    }
}
