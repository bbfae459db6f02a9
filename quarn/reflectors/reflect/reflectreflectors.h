#pragma once

namespace quarn::reflect {
class Type;
}

// Registrations of the reflection system's own classes, run at start-up.
namespace quarn::reflectreflectors {

// Registers every class below in dependency order.
void reflectReflect();

quarn::reflect::Type* reflectSymbol();
quarn::reflect::Type* reflectAnnotation();
quarn::reflect::Type* reflectAnnotationSet();
quarn::reflect::Type* reflectConstructor();
quarn::reflect::Type* reflectParameter();
quarn::reflect::Type* reflectElementAccessors();
quarn::reflect::Type* reflectContainerAnnotation();
quarn::reflect::Type* reflectMapAnnotation();
quarn::reflect::Type* reflectEnumerationAnnotation();
quarn::reflect::Type* reflectMethod();
quarn::reflect::Type* reflectMethodCaller();
quarn::reflect::Type* reflectProperty();
quarn::reflect::Type* reflectType();
quarn::reflect::Type* reflectTypeInfoPtr();
quarn::reflect::Type* reflectTypeRegistry();
quarn::reflect::Type* reflectValue();

} // namespace quarn::reflectreflectors
