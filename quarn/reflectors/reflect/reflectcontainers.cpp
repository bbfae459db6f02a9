/*
 * Registers the classes that give uniform access to containers, together with the annotations that
 * carry them. The element accessors come first, then the container annotation that exposes one of
 * each kind, then the map and enumeration annotations that build on the annotation classes. Each
 * function answers a type taken from its reflector. The enumeration part also uses these accessors
 * itself, to show its own values as a map.
 */
#include "quarn/reflect/containerannotation.h"
#include "quarn/reflect/containerproperty.h"
#include "quarn/reflect/containerreach.h"
#include "quarn/reflect/elementaccessors.h"
#include "quarn/reflect/enumerationannotation.h"
#include "quarn/reflect/reflector.h"
#include "quarn/reflect/stlcontaineraccessors.h"
#include "quarn/reflectors/reflect/reflectreflectors.h"

namespace quarn::reflectreflectors {

using namespace quarn::reflect;

Type* reflectElementAccessors()
{
    Reflector<ElementAdder>("quarn::reflect::ElementAdder").method("add", &ElementAdder::add);
    Reflector<ElementCounter>("quarn::reflect::ElementCounter")
        .method("count", &ElementCounter::count)
        .method("empty", &ElementCounter::empty);
    Reflector<ElementGetter>("quarn::reflect::ElementGetter")
        .method("get", &ElementGetter::get)
        .method("contains", &ElementGetter::contains);
    Reflector<ElementRemover>("quarn::reflect::ElementRemover")
        .method("remove", &ElementRemover::remove)
        .method("clear", &ElementRemover::clear);
    Reflector<ElementSetter>("quarn::reflect::ElementSetter").method("set", &ElementSetter::set);
    // The result is kept in a variable because MapElementIterator names this class as its base and
    // has to follow it. The function then answers the base iterator's type, not that of the last
    // class registered.
    Type* iterator = Reflector<ElementIterator>("quarn::reflect::ElementIterator")
                         .method("hasNext", &ElementIterator::hasNext)
                         .method("next", &ElementIterator::next)
                         .method("type", &ElementIterator::type)
                         .method("clone", &ElementIterator::clone)
                         .type();
    Reflector<MapElementIterator>("quarn::reflect::MapElementIterator").base<ElementIterator>();
    return iterator;
}

Type* reflectContainerAnnotation()
{
    // Each accessor is registered with a getter and no setter, so reflection can look at how a
    // container is reached but cannot swap an accessor through these properties.
    return Reflector<ContainerAnnotation>("quarn::reflect::ContainerAnnotation")
        .base<Annotation>()
        .property("elementAdder", &ContainerAnnotation::elementAdder)
        .property("elementCounter", &ContainerAnnotation::elementCounter)
        .property("elementGetter", &ContainerAnnotation::elementGetter)
        .property("elementIterator", &ContainerAnnotation::elementIterator)
        .property("elementRemover", &ContainerAnnotation::elementRemover)
        .property("elementSetter", &ContainerAnnotation::elementSetter)
        .type();
}

Type* reflectMapAnnotation()
{
    // Adds no members: a map is told from a plain container by its type, and the accessors come
    // from the base.
    return Reflector<MapAnnotation>("quarn::reflect::MapAnnotation").base<ContainerAnnotation>().type();
}

Type* reflectEnumerationAnnotation()
{
    using Values = ConstMethodContainerGetter<EnumerationAnnotation, EnumerationAnnotation::ValueMap>;
    // One reach object built on values() serves all three accessors below, so counting, walking
    // and lookup work on the same map.
    const Values values{&EnumerationAnnotation::values};
    Reflector<EnumerationAnnotation> reflector("quarn::reflect::EnumerationAnnotation");
    reflector.base<Annotation>().method("getValueByName", &EnumerationAnnotation::getValueByName);
    // No adder, remover or setter is passed, so nothing given here changes the map.
    addMapProperty(reflector, "values", new STLContainerElementCounter<Values>(values),
                   new StdMapElementIterator<Values>(values), new StdMapElementGetter<Values>(values));
    return reflector.type();
}

} // namespace quarn::reflectreflectors
