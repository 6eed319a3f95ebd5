// Copier: one component's settings copied onto another of exactly the same type.
#pragma once

#include "platform/Core/Component.h"

class Copier {
public:
    Copier() = delete;

    // When comp and other are of the same run-time type: copies the data fields that this type
    // itself registers (not those of its base types) from other to comp, references keeping
    // their targets, and returns comp as a T. Otherwise copies nothing and returns nullptr.
    // A field whose value cannot be written raises DataError; fields copied before it stay.
    template <class T>
    static T* GetCopyOf(Component* comp, const T* other) {
        if (!comp || !other) return nullptr;
        if (!CopyDeclaredFields(*comp, *other)) return nullptr;
        return dynamic_cast<T*>(comp);
    }

private:
    static bool CopyDeclaredFields(Component& comp, const Component& other);
};
