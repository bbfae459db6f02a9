/*
 * Saves an object as one "property" chunk for each property worth writing, and puts link targets
 * into objects during a load. Saving goes from serializeImpl through the value filter to
 * saveProperty, which opens a chunk, writes the value or the container's elements, and closes it.
 * For each of these, saveValue chooses between writing in place and writing a link. On the load
 * side, resolveLink uses the access that ContainerAccess finds to set a map entry, add to a
 * container or set the property.
 */
#include "quarn/serialize/defaultserializer.h"

#include <memory>

#include "quarn/core/refcounted.h"
#include "quarn/io/ioexception.h"
#include "quarn/reflect/defaultvalueannotation.h"
#include "quarn/reflect/property.h"
#include "quarn/reflect/propertynotfoundexception.h"
#include "quarn/reflect/propertywriteexception.h"
#include "quarn/reflect/type.h"
#include "quarn/serialize/containeraccess.h"
#include "quarn/serialize/savetoken.h"
#include "quarn/serialize/serializationannotation.h"
#include "quarn/serialize/heldobject.h"

namespace quarn::serialize {

using quarn::reflect::Property;
using quarn::reflect::Type;
using quarn::reflect::Value;

namespace {

// The first default annotation in the set wins; null means the property has none.
const quarn::reflect::DefaultValueAnnotation* findDefault(const Property& property)
{
    const quarn::reflect::AnnotationSet& set = property.annotationSet();
    for (int i = 0; i < set.numberOfAnnotations(); ++i)
        if (auto* found = dynamic_cast<const quarn::reflect::DefaultValueAnnotation*>(set.annotationAt(i)))
            return found;
    return nullptr;
}

// What decides by the object: a value equal to its default, or an empty container, is left out.
bool shouldSerializeValue(const Property& property, const Value& object)
{
    const quarn::reflect::ContainerAnnotation* own = property.getContainerAnnotation();
    if (const quarn::reflect::DefaultValueAnnotation* defaults = findDefault(property)) {
        Value current = property.getValue(object);
        const Value& initial = defaults->value();
        // A null pointer matches a default that is either null or empty, so it is settled before
        // values are compared.
        if (current.isNullPointer() && (initial.empty() || initial.isNullPointer()))
            return false;
        // If either side is empty, the two are not compared, and the decision passes to the
        // container check below.
        if (!current.empty() && !initial.empty() && current.equals(initial))
            return false;
    }
    // Only the property's own annotation is asked here. A container known through its type is not
    // dropped for having no elements.
    if (own) {
        // A counter answers without an iterator; failing that, a cloned iterator is asked for a
        // first element, which leaves the annotation's own iterator untouched. With neither, the
        // property is saved.
        if (own->elementCounter())
            return own->elementCounter()->count(object) != 0;
        if (own->elementIterator()) {
            std::unique_ptr<quarn::reflect::ElementIterator> iterator(own->elementIterator()->clone());
            return iterator->hasNext(object);
        }
    }
    return true;
}

} // namespace

// Finds the property by name for the static overload; an unknown name throws before anything is
// changed.
void DefaultSerializer::resolveLink(const char* propertyName, const Value& object, const Value& target,
                                    const Value& key)
{
    Type* type = object.effectiveType();
    Property* property = type->getProperty(object, propertyName);
    if (!property)
        QUARN_THROW(quarn::reflect::PropertyNotFoundException, propertyName, type->name());
    resolveLink(*property, propertyName, object, target, key);
}

void DefaultSerializer::resolveLink(const Property& property, const char* propertyName, const Value& object,
                                    const Value& target, const Value& key)
{
    // Both objects carry an extra reference while setters and adders run, so a reference taken and
    // dropped inside them cannot delete the object. Values without a counted object are
    // unaffected.
    HeldObject holdObject(object);
    HeldObject holdTarget(target);
    ContainerAccess access = ContainerAccess::find(property, object);
    // A map link with an empty key goes to the adder, just as a list element does.
    if (access.annotation && !key.empty() && access.isMap()) {
        // A map entry's link goes in under the key it was saved with.
        if (!access.annotation->elementSetter())
            QUARN_THROW(quarn::reflect::PropertyWriteException, object, propertyName);
        access.annotation->elementSetter()->set(access.target, key, target);
    } else if (access.annotation) {
        if (!access.annotation->elementAdder())
            QUARN_THROW(quarn::reflect::PropertyWriteException, object, propertyName);
        access.annotation->elementAdder()->add(access.target, target);
    } else {
        property.setValue(object, target);
    }
}

Value DefaultSerializer::createInstance(const Type& type)
{
    return type.instantiate();
}

// Does nothing, so a chunk handed to this serializer leaves the object unchanged.
void DefaultSerializer::loadChunk(std::istream&, Value&, LoadToken&, const Chunk&) {}

// The caller owns the result; the load token puts it into a unique_ptr.
Serializer* DefaultSerializer::clone() const
{
    return new DefaultSerializer;
}

void DefaultSerializer::serializeImpl(std::ostream& out, const Value& value, SaveToken& token, Chunk&)
{
    // A null value writes no properties and is no error, whereas an atomic one throws.
    if (value.isNullPointer())
        return;
    Type* type = value.effectiveType();
    if (type->isAtomic())
        QUARN_THROW(quarn::io::IOException, "The root object for serialization cannot be atomic!", std::string());
    // The token selects properties by type, so only the test that depends on this particular
    // object is run here.
    for (Property* property : token.savedProperties(type))
        if (shouldSerializeValue(*property, value))
            saveProperty(out, value, *property, token);
}

bool DefaultSerializer::shouldSerialize(const Property& property, const Value& object)
{
    // The check on the property comes first, so the object's value is not read for a property that
    // cannot be saved.
    return isSavableProperty(property) && shouldSerializeValue(property, object);
}

void DefaultSerializer::saveProperty(std::ostream& out, const Value& object, const Property& property,
                                     SaveToken& token)
{
    // The type written is the property's declared type, not that of the object it currently points
    // to.
    const Chunk::Attribute attributes[] = {
        {"name", property.name()},
        {"type", property.type()->name()},
    };
    Chunk chunk = openChunk(attributes, 2, token, out, "property");
    ContainerAccess access = ContainerAccess::find(property, object);
    if (!access.annotation) {
        saveValue(out, property.getValue(object), token);
    } else {
        if (!access.annotation->elementIterator())
            QUARN_THROW(quarn::core::Exception, "Container property '" + property.name() +
                                                    "' is not serializable because it has no ElementIterator!");
        std::unique_ptr<quarn::reflect::ElementIterator> iterator(access.annotation->elementIterator()->clone());
        // Null for a container that is not a map, whose elements are then written directly into
        // the property chunk without keys.
        auto* entries = dynamic_cast<quarn::reflect::MapElementIterator*>(iterator.get());
        while (iterator->hasNext(access.target)) {
            // `entries` is the same iterator under another type, so next must run before the key
            // and mapped value are read.
            Value element = iterator->next(access.target);
            if (entries) {
                // Keys are stored as text: an entry "a" with value 5 becomes an "element" chunk
                // with the attribute key="a" and 5 inside.
                const Chunk::Attribute key[] = {{"key", entries->key().toString()}};
                Chunk entry = openChunk(key, 1, token, out, "element");
                saveValue(out, entries->mappedValue(), token);
                token.closeChunk(out, entry);
            } else {
                saveValue(out, element, token);
            }
        }
    }
    token.closeChunk(out, chunk);
}

void DefaultSerializer::saveProperty(std::ostream& out, const Value& object, const std::string& name,
                                     SaveToken& token)
{
    Type* type = object.effectiveType();
    Property* property = type->getProperty(object, name);
    if (!property)
        QUARN_THROW(quarn::reflect::PropertyNotFoundException, name, type->name());
    saveProperty(out, object, *property, token);
}

void DefaultSerializer::saveValue(std::ostream& out, const Value& value, SaveToken& token)
{
    // Null is written as 0, which cannot be confused with a saved object because ids start at 1.
    if (value.isNullPointer()) {
        token.write(out, Value(std::uint32_t(0)));
        return;
    }
    // Atomic values are written in place; anything else is written as a link to its object.
    if (SerializationAnnotation::isAtomicType(value.effectiveType()))
        token.write(out, value);
    else
        token.writeLink(out, value);
}

} // namespace quarn::serialize
