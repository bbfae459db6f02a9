#pragma once

#include <initializer_list>
#include <string>
#include <utility>

#include "quarn/reflect/enumerationform.h"
#include "quarn/reflect/genericenumerationannotation.h"
#include "quarn/reflect/methodpropertyaccessors.h"
#include "quarn/reflect/property.h"
#include "quarn/reflect/reflectorbase.h"
#include "quarn/reflect/registercaster.h"
#include "quarn/reflect/registervariants.h"
#include "quarn/reflect/staticcaster.h"
#include "quarn/reflect/totalordercomparator.h"

namespace quarn::reflect {

template <class E>
using EnumerationValues = std::initializer_list<std::pair<const char*, E>>;

// Registers the enumeration E with its values (name and value pairs, known
// at compile time or built at start-up); with an owner (the class
// the enumeration is declared in), each value is also a static constant
// property of the owner, which is how scripts read them.
template <class E, class Values>
Type* registerEnumerationValues(const std::string& name, const Values& values, ReflectorBase* owner = nullptr)
{
    Type* type = registerVariants<E>(name);
    auto* annotation = new GenericEnumerationAnnotation<E>;
    type->setReader(new EnumerationReader<E>(annotation));
    type->setWriter(new EnumerationWriter<E>(annotation));
    type->setComparator(new TotalOrderComparator<E>);
    type->annotationSet().addAnnotation(annotation);
    registerCaster<StaticCaster<E, int>>();
    for (const auto& [valueName, value] : values) {
        annotation->addValue(static_cast<int>(value), valueName);
        if (!owner)
            continue;
        Property* property = owner->addProperty(valueName, type);
        property->setGetter(new ConstantPropertyGetter(Value(value)));
        property->setSetter(nullptr);
        property->setStatic(true);
    }
    return type;
}

template <class E>
Type* registerEnumeration(const std::string& name, EnumerationValues<E> values, ReflectorBase* owner = nullptr)
{
    return registerEnumerationValues<E>(name, values, owner);
}

} // namespace quarn::reflect
