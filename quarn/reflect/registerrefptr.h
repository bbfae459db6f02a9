/*
 * Makes a reference-counting pointer type usable by reflection in its value, pointer and reference
 * forms. The types are created and linked first, then the casters that reach the held object are
 * filed. Last, the comparator and writer go on the value type, where the reference forms find them
 * through their referenced type.
 */
#pragma once

#include <string>

#include "quarn/core/refptr.h"
#include "quarn/reflect/implicitconstructorcaster.h"
#include "quarn/reflect/registercaster.h"
#include "quarn/reflect/smartpointercaster.h"
#include "quarn/reflect/type.h"
#include "quarn/reflect/typeregistry.h"
#include "quarn/reflect/untypedpointer.h"

namespace quarn::reflect {

// Registers RefPtr<T> under the alias name (T's name followed by "RefPtr"),
// convertible to and from pointers to T.
template <class T>
Type* registerRefPtr(const std::string& alias)
{
    using Pointer = quarn::core::RefPtr<T>;
    TypeRegistry& registry = TypeRegistry::instance();
    Type* type = registry.getType(TypeInfoPtr::of<Pointer>(), alias);
    type->setPointerType(registry.registerPointerType(TypeInfoPtr::of<Pointer*>(), type));
    type->setConstPointerType(registry.registerPointerType(TypeInfoPtr::of<const Pointer*>(), type));
    // References carry the plain alias, because Type::toString adds the " &" itself.
    auto makeReference = [&](const TypeInfoPtr& identity) {
        Type* reference = registry.getTypeByInfo(identity);
        reference->setName(alias);
        reference->setReferencedType(type);
        reference->setRegistered();
        return reference;
    };
    type->setReferenceType(makeReference(TypeInfoPtr::of<Pointer&>()));
    type->setConstReferenceType(makeReference(TypeInfoPtr::of<const Pointer&>()));

    // Casters are filed by exact source type, so the value, reference and const reference forms
    // each need their own pair.
    registerCaster<SmartPointerCaster<Pointer, T*>>();
    registerCaster<SmartPointerCaster<Pointer, const T*>>();
    registerCaster<SmartPointerCaster<Pointer&, T*>>();
    registerCaster<SmartPointerCaster<Pointer&, const T*>>();
    registerCaster<SmartPointerCaster<const Pointer&, T*>>();
    registerCaster<SmartPointerCaster<const Pointer&, const T*>>();
    registerCaster<ImplicitConstructorCaster<T*, Pointer>>();

    type->setComparator(new SmartPointerComparator<Pointer>);
    type->setWriter(new UntypedPointerWriter);
    return type;
}

} // namespace quarn::reflect
