#pragma once

#include "quarn/reflect/containerannotation.h"
#include "quarn/reflect/value.h"

namespace quarn::reflect {
class Property;
class Type;
} // namespace quarn::reflect

namespace quarn::serialize {

// Where the elements of a property go: the property's own container
// annotation works on the object, its type's on the property's value.
struct ContainerAccess
{
    quarn::reflect::ContainerAnnotation* annotation = nullptr;
    quarn::reflect::Value target;

    static ContainerAccess find(const quarn::reflect::Property& property, const quarn::reflect::Value& object);
    bool isMap() const;
    // Adds a read item to the container, or sets it as the property's value;
    // a container without adder or a property without setter cannot take it.
    void store(const quarn::reflect::Property& property, const quarn::reflect::Value& object,
               const quarn::reflect::Value& item) const;
};

// The type whose items a property holds: the element type of a container,
// and the pointed-to type of a pointer.
quarn::reflect::Type* itemType(const quarn::reflect::Property& property, const ContainerAccess& access);
quarn::reflect::Type* pointee(quarn::reflect::Type* type);

} // namespace quarn::serialize
