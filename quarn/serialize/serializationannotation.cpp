/*
 * Searches annotation sets for the first serialization annotation and decides from it whether a
 * type is atomic; the overload for types and the atomic test both end in the search of a set.
 */
#include "quarn/serialize/serializationannotation.h"

#include "quarn/reflect/annotationset.h"
#include "quarn/reflect/type.h"

namespace quarn::serialize {

const SerializationAnnotation* SerializationAnnotation::find(const quarn::reflect::AnnotationSet& annotations)
{
    for (int i = 0; i < annotations.numberOfAnnotations(); ++i)
        if (auto* found = dynamic_cast<const SerializationAnnotation*>(annotations.annotationAt(i)))
            return found;
    return nullptr;
}

const SerializationAnnotation* SerializationAnnotation::find(const quarn::reflect::Type* type)
{
    return type ? find(type->annotationSet()) : nullptr;
}

bool SerializationAnnotation::isAtomicType(const quarn::reflect::Type* type)
{
    // A missing type counts as atomic, so it is treated as data.
    if (!type)
        return true;
    if (type->isAtomic())
        return true;
    const SerializationAnnotation* annotation = find(type);
    return annotation && annotation->isAtomic();
}

} // namespace quarn::serialize
