/*
 * Compares the run-time types of both objects before copying, so a derived component does not pass
 * for its base.
 */
#include "Components/Helper/Copier.h"

#include <typeinfo>

#include "platform/Scene/TypeRegistry.h"

bool Copier::CopyDeclaredFields(Component& comp, const Component& other) {
    if (typeid(comp) != typeid(other)) return false;
    TypeRegistry::CopyFields(other, comp, TypeRegistry::FieldSet::Declared);
    return true;
}
