#pragma once

#include <vector>

#include "quarn/reflect/annotation.h"
#include "quarn/reflect/pageallocatoradapter.h"

namespace quarn::reflect {

class ContainerAnnotation;
class EnumerationAnnotation;
class MapAnnotation;
class ReflectionExtension;
class Type;

// An owned, ordered list of annotations.
class AnnotationSet
{
public:
    AnnotationSet() = default;
    AnnotationSet(const AnnotationSet&) = delete;
    AnnotationSet& operator=(const AnnotationSet&) = delete;
    ~AnnotationSet();

    int numberOfAnnotations() const { return static_cast<int>(m_annotations.size()); }
    // Valid indexes run from 0 to numberOfAnnotations() - 1; others answer null.
    Annotation* annotationAt(int index) const;
    // The first annotation whose class binds to, or derives from, the given type.
    Annotation* getAnnotation(const Type* type) const;
    // Appends; the set owns the annotation from now on.
    void addAnnotation(Annotation* annotation);

    ContainerAnnotation* containerAnnotation() const { return m_container; }
    MapAnnotation* mapAnnotation() const;
    EnumerationAnnotation* enumerationAnnotation() const;
    ReflectionExtension* reflectionExtension() const;

    ContainerAnnotation* getOrAddContainerAnnotation();
    MapAnnotation* getOrAddMapAnnotation();

private:
    std::vector<Annotation*, PageAllocatorAdapter<Annotation*>> m_annotations;
    // The first container annotation, kept at hand for every property access.
    ContainerAnnotation* m_container = nullptr;
};

} // namespace quarn::reflect
