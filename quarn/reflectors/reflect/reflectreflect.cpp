/*
 * Runs the registrations of the reflection classes one after another. Symbol precedes
 * constructors, parameters, methods, properties and types, and Annotation precedes
 * ContainerAnnotation, which in turn precedes MapAnnotation.
 */
#include "quarn/reflectors/reflect/reflectreflectors.h"

namespace quarn::reflectreflectors {

void reflectReflect()
{
    // Bases before the classes derived from them.
    reflectSymbol();
    reflectAnnotation();
    reflectAnnotationSet();
    reflectConstructor();
    reflectParameter();
    reflectElementAccessors();
    reflectContainerAnnotation();
    reflectMapAnnotation();
    reflectEnumerationAnnotation();
    reflectMethod();
    reflectMethodCaller();
    reflectProperty();
    reflectType();
    reflectTypeInfoPtr();
    reflectTypeRegistry();
    reflectValue();
}

} // namespace quarn::reflectreflectors
