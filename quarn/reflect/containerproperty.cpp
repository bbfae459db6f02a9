/*
 * Registers a property under the iterator's element type and moves the given accessors into its
 * annotation, which deletes them when replaced or destroyed. The list and map variants differ in
 * the annotation they ask for and the accessors they store; both recompute the read-only flag once
 * a modifying accessor is given.
 */
#include "quarn/reflect/containerproperty.h"

namespace quarn::reflect {

namespace {
void updateReadOnly(ContainerAnnotation& annotation, const Property& property)
{
    // The annotation's own setters can only clear the flag; this can also set it again, and it
    // counts the property's setter, which the annotation does not know.
    annotation.setReadOnly(!annotation.elementAdder() && !annotation.elementRemover() &&
                           !annotation.elementSetter() && !property.setter());
}
} // namespace

Property* addContainerProperty(ReflectorBase& owner, const std::string& name, ElementIterator* iterator,
                               ElementCounter* counter, ElementAdder* adder, ElementRemover* remover)
{
    // The iterator must not be null: its type is read before the annotation takes it over.
    Property* property = owner.addProperty(name, iterator->type());
    ContainerAnnotation* annotation = property->annotationSet().getOrAddContainerAnnotation();
    annotation->setElementIterator(iterator);
    annotation->setElementCounter(counter);
    // With neither given, the annotation keeps its adder, remover and flag. With only one, the
    // other is stored as null, which drops an earlier one.
    if (adder || remover) {
        annotation->setElementAdder(adder);
        annotation->setElementRemover(remover);
        updateReadOnly(*annotation, *property);
    }
    return property;
}

Property* addMapProperty(ReflectorBase& owner, const std::string& name, ElementCounter* counter,
                         MapElementIterator* iterator, ElementGetter* getter, ElementSetter* setter,
                         ElementRemover* remover)
{
    Property* property = owner.addProperty(name, iterator->type());
    MapAnnotation* annotation = property->annotationSet().getOrAddMapAnnotation();
    annotation->setElementCounter(counter);
    annotation->setElementIterator(iterator);
    annotation->setElementGetter(getter);
    if (setter || remover) {
        annotation->setElementSetter(setter);
        annotation->setElementRemover(remover);
        updateReadOnly(*annotation, *property);
    }
    return property;
}

} // namespace quarn::reflect
