/*
 * Creates a type's pointer and reference forms and links them to the plain type, so that
 * Type::accepts can tell which form may stand in for which. Each form is made before the casters
 * that start from it are filed under it. Registering an enumeration begins here and then adds
 * reader, writer, comparator and values to the type returned.
 */
#pragma once

#include <string>
#include <type_traits>

#include "quarn/reflect/implicitconstructorcaster.h"
#include "quarn/reflect/registercaster.h"
#include "quarn/reflect/staticcaster.h"
#include "quarn/reflect/type.h"
#include "quarn/reflect/typeregistry.h"
#include "quarn/reflect/value.h"

namespace quarn::reflect {

// Names the type T and makes its pointer and reference variants with the
// six conversions among them: the start of every registration.
template <class T>
Type* registerVariants(const std::string& name)
{
    TypeRegistry& registry = TypeRegistry::instance();
    Type* type = registry.getType(TypeInfoPtr::of<T>(), name);
    constexpr bool isConst = std::is_const_v<T>;

    type->setPointerType(registry.registerPointerType(TypeInfoPtr::of<T*>(), type));
    // For a const T, const T* is the same type as T*, so there is no second pointer form to link.
    if constexpr (!isConst)
        type->setConstPointerType(registry.registerPointerType(TypeInfoPtr::of<const T*>(), type));
    registerCaster<StaticCaster<T*, const T*>>();
    registerCaster<ImplicitConstructorCaster<T*, Value>>();
    registerCaster<ImplicitConstructorCaster<const T*, Value>>();

    auto makeReference = [&](const TypeInfoPtr& identity) {
        Type* reference = registry.getTypeByInfo(identity);
        // The bare name is enough: toString adds "const" and " &" from the identity.
        reference->setName(name);
        reference->setReferencedType(type);
        reference->setRegistered();
        return reference;
    };
    type->setReferenceType(makeReference(TypeInfoPtr::of<T&>()));
    if constexpr (!isConst)
        type->setConstReferenceType(makeReference(TypeInfoPtr::of<const T&>()));
    registerCaster<StaticCaster<T&, const T&>>();
    registerCaster<ImplicitConstructorCaster<T&, Value>>();
    registerCaster<ImplicitConstructorCaster<const T&, Value>>();
    return type;
}

} // namespace quarn::reflect
