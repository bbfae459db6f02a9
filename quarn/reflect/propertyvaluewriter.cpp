/*
 * Prints an object as a header line with its type and address, followed by name=value lines for
 * its properties. Nested values go to the writer that their own getWriter() gives, which may lead
 * back here. Container properties are walked with an iterator and printed in brackets, as
 * key:value pairs for maps.
 */
#include "quarn/reflect/propertyvaluewriter.h"

#include "quarn/reflect/containerannotation.h"
#include "quarn/reflect/property.h"
#include "quarn/reflect/type.h"
#include "quarn/reflect/value.h"

namespace quarn::reflect {

namespace {

void writeNested(std::ostream& out, const Value& value)
{
    if (value.isNullPointer())
        out << "NULL (" << value.effectiveType()->toString() << ")";
    else
        value.getWriter()->write(out, value);
}

void writeContainer(std::ostream& out, const Value& owner, const ContainerAnnotation& container)
{
    // The walk keeps its position in a clone, so the annotation's own iterator stays untouched
    // when the same property is printed again at a deeper level.
    std::unique_ptr<ElementIterator> iterator(container.elementIterator()->clone());
    auto* mapIterator = dynamic_cast<MapElementIterator*>(iterator.get());
    out << "[";
    bool first = true;
    while (iterator->hasNext(owner)) {
        if (!first)
            out << ", ";
        first = false;
        if (mapIterator) {
            // next() has to run first, because it moves to the entry that key() and mappedValue()
            // then describe.
            Value element = iterator->next(owner);
            writeNested(out, mapIterator->key());
            out << ":";
            writeNested(out, mapIterator->mappedValue());
        } else {
            writeNested(out, iterator->next(owner));
        }
    }
    out << "]";
}

} // namespace

PropertyValueWriter& PropertyValueWriter::instance()
{
    // Never deleted, so it stays usable while other static objects are being destroyed.
    static PropertyValueWriter* writer = new PropertyValueWriter;
    return *writer;
}

std::ostream& PropertyValueWriter::write(std::ostream& out, const Value& value) const
{
    Type* type = value.effectiveType();
    if (value.isNullPointer())
        return out << "NULL (" << type->toString() << ")";
    // Hex is meant for the address alone; without the return to decimal, integers in the
    // properties would print in hex too.
    out << type->toString() << " (" << std::hex << value.getAddress() << ")" << std::dec << std::endl;
    for (Property* property : type->getAllProperties(value)) {
        ContainerAnnotation* container = property->getContainerAnnotation();
        bool modifiableContainer = container && !container->isReadOnly();
        if (property->isReadOnly() && property->isStatic() && !modifiableContainer)
            continue;
        out << property->name() << "=";
        // Containers are tested before the getter because getValue() throws for a container
        // property.
        if (container && container->elementIterator())
            writeContainer(out, value, *container);
        else if (property->getter())
            writeNested(out, property->getValue(value));
        else
            out << "<inaccessible>";
        out << "\n";
    }
    return out;
}

std::ostream& PropertyValueWriter::writeBinary(std::ostream& out, const Value&) const { return out; }

} // namespace quarn::reflect
