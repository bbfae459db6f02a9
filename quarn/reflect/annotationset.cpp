/*
 * Stores annotations in the order they were added, deletes them at the end and finds them by
 * class. Lookups scan the list from the front, so the earliest match wins; only the container
 * annotation is cached, by addAnnotation, through which additions must therefore go.
 */
#include "quarn/reflect/annotationset.h"

#include "quarn/reflect/containerannotation.h"
#include "quarn/reflect/enumerationannotation.h"
#include "quarn/reflect/memberrevision.h"
#include "quarn/reflect/reflectionextension.h"
#include "quarn/reflect/type.h"
#include "quarn/reflect/typeregistry.h"

namespace quarn::reflect {

namespace {
// Matches subclasses of A as well, and answers null when nothing fits.
template <class A>
A* findFirst(const std::vector<Annotation*, PageAllocatorAdapter<Annotation*>>& annotations)
{
    for (Annotation* annotation : annotations)
        if (A* found = dynamic_cast<A*>(annotation))
            return found;
    return nullptr;
}
} // namespace

AnnotationSet::~AnnotationSet()
{
    for (Annotation* annotation : m_annotations)
        delete annotation;
}

Annotation* AnnotationSet::annotationAt(int index) const
{
    if (index < 0 || index >= numberOfAnnotations())
        return nullptr;
    return m_annotations[static_cast<std::size_t>(index)];
}

Annotation* AnnotationSet::getAnnotation(const Type* type) const
{
    if (!type)
        return nullptr;
    TypeRegistry& registry = TypeRegistry::instance();
    for (Annotation* annotation : m_annotations) {
        // Annotation is polymorphic, so typeid of the dereferenced pointer names the object's real
        // class, not the base.
        TypeInfoPtr identity(&typeid(*annotation), false, false, false, false, false, 0);
        Type* annotationType = registry.getTypeByInfo(identity);
        if (annotationType->accepts(type->identity()) || annotationType->isDerivedFrom(type->identity()))
            return annotation;
    }
    return nullptr;
}

void AnnotationSet::addAnnotation(Annotation* annotation)
{
    if (!annotation)
        return;
    m_annotations.push_back(annotation);
    // An extension of a type answers for members of its own.
    noteMemberChange();
    // Only the first container annotation is cached; later ones join the list without replacing
    // it.
    if (!m_container)
        m_container = dynamic_cast<ContainerAnnotation*>(annotation);
}

MapAnnotation* AnnotationSet::mapAnnotation() const { return findFirst<MapAnnotation>(m_annotations); }

EnumerationAnnotation* AnnotationSet::enumerationAnnotation() const
{
    return findFirst<EnumerationAnnotation>(m_annotations);
}

ReflectionExtension* AnnotationSet::reflectionExtension() const
{
    return findFirst<ReflectionExtension>(m_annotations);
}

ContainerAnnotation* AnnotationSet::getOrAddContainerAnnotation()
{
    // No assignment is needed here, because addAnnotation sets m_container when it recognises the
    // new object.
    if (!m_container)
        addAnnotation(new ContainerAnnotation);
    return m_container;
}

MapAnnotation* AnnotationSet::getOrAddMapAnnotation()
{
    // Searched by scanning on each call, so a map annotation added directly through addAnnotation
    // is found and not doubled.
    if (MapAnnotation* map = mapAnnotation())
        return map;
    MapAnnotation* map = new MapAnnotation;
    addAnnotation(map);
    return map;
}

} // namespace quarn::reflect
