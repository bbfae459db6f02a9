/*
 * Decides whether a property is handled as a container or as a single value, and stores items
 * accordingly. The find method picks the annotation and the target it works on, and the other
 * functions rely on that pair. Without an annotation, the property itself is set.
 */
#include "quarn/serialize/containeraccess.h"

#include "quarn/reflect/property.h"
#include "quarn/reflect/propertywriteexception.h"
#include "quarn/reflect/type.h"

namespace quarn::serialize {

using quarn::reflect::Type;

// Removes one level of pointer only; null and non-pointer types come back unchanged.
Type* pointee(Type* type)
{
    return type && type->referencedType() ? type->referencedType() : type;
}

ContainerAccess ContainerAccess::find(const quarn::reflect::Property& property, const quarn::reflect::Value& object)
{
    ContainerAccess access;
    // The property's own annotation wins over its type's; with neither, the annotation stays null
    // and the target empty.
    if ((access.annotation = property.getContainerAnnotation())) {
        access.target = object;
    } else if ((access.annotation = pointee(property.type())->annotationSet().containerAnnotation())) {
        access.target = property.getValue(object);
    }
    return access;
}

bool ContainerAccess::isMap() const
{
    // A null annotation also yields false, as dynamic_cast of null is null.
    return dynamic_cast<const quarn::reflect::MapAnnotation*>(annotation) != nullptr;
}

Type* itemType(const quarn::reflect::Property& property, const ContainerAccess& access)
{
    // A container without an iterator falls through to the property's own type.
    if (access.annotation && access.annotation->elementIterator())
        return pointee(access.annotation->elementIterator()->type());
    return pointee(property.type());
}

void ContainerAccess::store(const quarn::reflect::Property& property, const quarn::reflect::Value& object,
                            const quarn::reflect::Value& item) const
{
    if (annotation) {
        if (!annotation->elementAdder())
            QUARN_THROW(quarn::reflect::PropertyWriteException, object, property.name());
        annotation->elementAdder()->add(target, item);
    } else {
        if (!property.setter())
            QUARN_THROW(quarn::reflect::PropertyWriteException, object, property.name());
        property.setValue(object, item);
    }
}

} // namespace quarn::serialize
