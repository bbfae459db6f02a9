/*
 * Describes vertex attributes, formats, buffers, iterators and filters to the reflection system.
 * The accessor classes at the top present a format's attributes as a container that can be
 * counted, walked, changed, and looked up by position or name; reflectVertexFormat attaches them
 * to the "attributes" property. The other functions mostly list bases, constructors and methods.
 * reflectVertexData runs them all, with base classes registered before the classes derived from
 * them.
 */
#include <string>

#include "quarn/core/sourcelocation.h"
#include "quarn/graphics/filters/worlduvvertexfilter.h"
#include "quarn/graphics/filters/xformvertexfilter.h"
#include "quarn/graphics/indexbuffer.h"
#include "quarn/graphics/indexiterator.h"
#include "quarn/graphics/nullvertexbuffer.h"
#include "quarn/graphics/vertexbuffer.h"
#include "quarn/graphics/vertexformat.h"
#include "quarn/graphics/vertexiterator.h"
#include "quarn/reflect/containerelementnotfoundexception.h"
#include "quarn/reflect/containerproperty.h"
#include "quarn/reflect/reflector.h"
#include "quarn/reflect/typeof.h"
#include "quarn/reflectors/graphics/vertexreflectors.h"

namespace quarn::vertexreflectors {

using namespace quarn::graphics;
using quarn::reflect::Value;

namespace {

// The owner must hold a non-null VertexFormat pointer, because it is dereferenced without a test.
// The const on the Value covers the handle, not the format behind it, which is how the mutable
// variant can take the same argument.
const VertexFormat& formatOf(const Value& owner) { return *owner.getPointer<VertexFormat>(); }
VertexFormat& mutableFormatOf(const Value& owner) { return *owner.getPointer<VertexFormat>(); }

class AttributeCounter : public quarn::reflect::ElementCounter
{
public:
    unsigned count(const Value& owner) const override { return formatOf(owner).getAttributeCount(); }
    bool empty(const Value& owner) const override { return count(owner) == 0; }
};

// Walks by index rather than by a stored iterator, so there is nothing to set up and the format is
// read afresh through the owner on each call.
class AttributeIterator : public quarn::reflect::ElementIterator
{
public:
    // Advances without a bounds test, so call hasNext() first. With two attributes it reads index
    // 0, then 1, after which the position is 2 and hasNext() answers false.
    Value next(const Value& owner) override { return Value(formatOf(owner).getAttributeAt(m_position++)); }
    // Compares with the current count, so an attribute appended during a pass is still visited.
    bool hasNext(const Value& owner) override { return m_position < formatOf(owner).getAttributeCount(); }
    quarn::reflect::Type* type() const override { return quarn::reflect::typeOf<VertexAttribute>(); }
    // A clone starts again at position 0 instead of taking over this one's progress.
    quarn::reflect::ElementIterator* clone() const override { return new AttributeIterator; }

private:
    std::uint32_t m_position = 0;
};

// A position, or an attribute's name as text.
class AttributeGetter : public quarn::reflect::ElementGetter
{
public:
    // Stores the attribute in result and returns that same object. When the lookup throws, result
    // keeps its former value, as it is assigned only on the successful paths.
    Value& get(const Value& owner, const Value& key, Value& result) const override
    {
        const VertexFormat& format = formatOf(owner);
        // A text key is turned into an Identifier and passed to the format. An unknown name
        // doesn't raise the exception below; the outcome is whatever getAttribute returns for it.
        if (key.type() == quarn::reflect::typeOf<std::string>()) {
            result = Value(format.getAttribute(quarn::core::Identifier(key.getValue<std::string>())));
            return result;
        }
        // Types are compared exactly, so each integer type that is accepted has to be listed. A
        // short or a bool matches none of them and ends in the exception.
        for (quarn::reflect::Type* integer :
             {quarn::reflect::typeOf<int>(), quarn::reflect::typeOf<unsigned>(), quarn::reflect::typeOf<long>(),
              quarn::reflect::typeOf<unsigned long>(), quarn::reflect::typeOf<long long>(),
              quarn::reflect::typeOf<unsigned long long>()}) {
            if (key.type() != integer)
                continue;
            const long long position = key.getValue<long long>();
            // With three attributes, keys 0 to 2 pass, while -1 and 3 fall through to the throw.
            // The test must come before the narrowing cast: 4294967296 would otherwise become 0
            // and select the first attribute.
            if (position >= 0 && position < format.getAttributeCount()) {
                result = Value(format.getAttributeAt(static_cast<std::uint32_t>(position)));
                return result;
            }
        }
        // Reached for a negative position, one at or past the count, and a key that is neither
        // text nor a listed integer type.
        throw quarn::reflect::ContainerElementNotFoundException(key, QUARN_SOURCE_POSITION);
    }
    // Looks for an equal attribute, not for a key: a position or a name gives false here even
    // where get() would find something. The type test comes first so that the reference is taken
    // only from a Value that holds a VertexAttribute.
    bool contains(const Value& owner, const Value& element) const override
    {
        if (element.type() != quarn::reflect::typeOf<VertexAttribute>())
            return false;
        const VertexAttribute& wanted = element.getReference<const VertexAttribute>();
        for (const VertexAttribute& attribute : formatOf(owner).getAttributes())
            if (attribute == wanted)
                return true;
        return false;
    }
};

class AttributeAdder : public quarn::reflect::ElementAdder
{
public:
    void add(const Value& owner, const Value& element) const override
    {
        // The element must hold a VertexAttribute; unlike contains(), neither adding nor removing
        // tests the type beforehand.
        mutableFormatOf(owner).addAttribute(element.getReference<const VertexAttribute>());
    }
};

class AttributeRemover : public quarn::reflect::ElementRemover
{
public:
    void remove(const Value& owner, const Value& element) const override
    {
        mutableFormatOf(owner).removeAttribute(element.getReference<const VertexAttribute>());
    }
    void clear(const Value& owner) const override { mutableFormatOf(owner).clear(); }
};

} // namespace

quarn::reflect::Type* reflectVertexAttribute()
{
    // The four properties have getters only, so a reflected attribute can't be altered field by
    // field. The constants are passed as objects, not by address as the named colours are, so they
    // should be initialised before this runs.
    return quarn::reflect::Reflector<VertexAttribute>("quarn::graphics::VertexAttribute")
        .constructor<>()
        .method("isValid", &VertexAttribute::isValid)
        .method("isGeneric", &VertexAttribute::isGeneric)
        .method("toString", &VertexAttribute::toString)
        .method("fromString", &VertexAttribute::fromString)
        .property("identifier", &VertexAttribute::getIdentifier)
        .property("size", &VertexAttribute::getSize)
        .property("offset", &VertexAttribute::getOffset)
        .property("stride", &VertexAttribute::getStride)
        .constant("POSITION", VertexAttribute::POSITION)
        .constant("NORMAL", VertexAttribute::NORMAL)
        .constant("COLOR", VertexAttribute::COLOR)
        .constant("TEXTURE_COORD0", VertexAttribute::TEXTURE_COORD0)
        .constant("TEXTURE_COORD1", VertexAttribute::TEXTURE_COORD1)
        .type();
}

quarn::reflect::Type* reflectVertexFormat()
{
    quarn::reflect::Reflector<VertexFormat> reflector("quarn::graphics::VertexFormat");
    reflector.constructor<>()
        .constructor<const VertexFormat&>({"other"})
        .method("isValid", &VertexFormat::isValid)
        .method("toString", &VertexFormat::toString)
        .method("fromString", &VertexFormat::fromString);
    // addContainerProperty accepts four accessors and has no place for a getter. The returned
    // property is kept so that the lookup by position or name can be added to its container
    // annotation afterwards.
    quarn::reflect::Property* attributes =
        quarn::reflect::addContainerProperty(reflector, "attributes", new AttributeIterator, new AttributeCounter,
                                             new AttributeAdder, new AttributeRemover);
    attributes->annotationSet().getOrAddContainerAnnotation()->setElementGetter(new AttributeGetter);
    return reflector.type();
}

quarn::reflect::Type* reflectVertexBuffer()
{
    // The registered constructor requires a usage value, so there is no default construction
    // through reflection.
    quarn::reflect::Reflector<VertexBuffer> reflector("quarn::graphics::VertexBuffer");
    reflector.base<quarn::core::RefCounted>()
        .base<DisplayBuffer>()
        .constructor<DisplayBuffer::Usage>({"parameter1"})
        .property("format", &VertexBuffer::getFormat, &VertexBuffer::setFormat)
        .refPtr();
    return reflector.type();
}

quarn::reflect::Type* reflectNullVertexBuffer()
{
    // No constructor is registered, and "format" comes from the VertexBuffer base.
    return quarn::reflect::Reflector<NullVertexBuffer>("quarn::graphics::NullVertexBuffer")
        .base<VertexBuffer>()
        .type();
}

quarn::reflect::Type* reflectIndexBuffer()
{
    // Unlike VertexBuffer, this class gets no constructor entry, so the description serves index
    // buffers that already exist.
    quarn::reflect::Reflector<IndexBuffer> reflector("quarn::graphics::IndexBuffer");
    reflector.base<quarn::core::RefCounted>().base<DisplayBuffer>();
    reflector.enumeration<IndexBuffer::Type>("quarn::graphics::IndexBuffer::Type",
                                             {{"POINT_LIST", IndexBuffer::POINT_LIST},
                                              {"LINE_LIST", IndexBuffer::LINE_LIST},
                                              {"LINE_STRIP", IndexBuffer::LINE_STRIP},
                                              {"TRIANGLE_LIST", IndexBuffer::TRIANGLE_LIST},
                                              {"TRIANGLE_STRIP", IndexBuffer::TRIANGLE_STRIP},
                                              {"TRIANGLE_FAN", IndexBuffer::TRIANGLE_FAN}});
    reflector.property("primitiveType", &IndexBuffer::getPrimitiveType, &IndexBuffer::setPrimitiveType)
        .method("validate", &IndexBuffer::validate)
        .refPtr();
    return reflector.type();
}

quarn::reflect::Type* reflectVertexIterator()
{
    // Nothing is added to this reflector; constructing it gives the base class its name before
    // VertexIterator refers to it.
    quarn::reflect::Reflector<VertexIteratorBase> base("quarn::graphics::VertexIteratorBase");
    quarn::reflect::Reflector<VertexIterator> reflector("quarn::graphics::VertexIterator");
    // The constructor takes the buffer by reference, so it needs an existing VertexBuffer and has
    // no form without one.
    reflector.base<VertexIteratorBase>()
        .constructor<VertexBuffer&, int>({"parameter1", "parameter2"})
        .method("unlockBuffer", &VertexIterator::unlockBuffer)
        .method("next", &VertexIterator::next)
        .method("setPosition", &VertexIterator::setPosition)
        .method("setNormal", &VertexIterator::setNormal)
        .method("setTextureCoord", &VertexIterator::setTextureCoord);
    return reflector.type();
}

quarn::reflect::Type* reflectIndexIterator()
{
    // As with the vertex iterator, the base is only named here, ahead of the class that uses it.
    quarn::reflect::Reflector<IndexIteratorBase> base("quarn::graphics::IndexIteratorBase");
    quarn::reflect::Reflector<IndexIterator> reflector("quarn::graphics::IndexIterator");
    // getValue is overloaded, and the cast chooses the const form that takes no arguments and
    // returns the value as 32 bits.
    reflector.base<IndexIteratorBase>()
        .constructor<IndexBuffer&, int>({"parameter1", "parameter2"})
        .method("unlockBuffer", &IndexIterator::unlockBuffer)
        .method("getValue", static_cast<std::uint32_t (IndexIterator::*)() const>(&IndexIterator::getValue))
        .method("setValue", &IndexIterator::setValue);
    return reflector.type();
}

quarn::reflect::Type* reflectVertexFilters()
{
    // The cast picks the filter overload that works on a VertexBuffer. Derived filters reach it
    // through their bases and don't register it again.
    quarn::reflect::Reflector<VertexGenerator>("quarn::graphics::VertexGenerator")
        .base<quarn::core::RefCounted>()
        .base<quarn::core::Updateable>()
        .method("filter", static_cast<void (VertexGenerator::*)(VertexBuffer&)>(&VertexGenerator::filter));
    // Links the concrete filters to VertexGenerator and has no constructor of its own, so the two
    // classes below are the ones that can be created.
    quarn::reflect::Reflector<VertexFilter>("quarn::graphics::VertexFilter").base<VertexGenerator>();
    quarn::reflect::Reflector<filters::XFormVertexFilter>("quarn::graphics::filters::XFormVertexFilter")
        .base<VertexFilter>()
        .constructor<>()
        .constructor<const quarn::math::Matrix&>({"parameter1"});
    // This is the Type the function returns; the three registered above it are reached by name or
    // as bases.
    return quarn::reflect::Reflector<filters::WorldUVVertexFilter>("quarn::graphics::filters::WorldUVVertexFilter")
        .base<VertexFilter>()
        .constructor<>()
        .constructor<std::int32_t>({"textureUnit"})
        .type();
}

// Only the registrations matter here, so the returned Types are ignored. reflectVertexBuffer must
// stay ahead of reflectNullVertexBuffer, which names it as a base; the iterators follow the
// buffers that their constructors take.
void reflectVertexData()
{
    reflectVertexAttribute();
    reflectVertexFormat();
    reflectVertexBuffer();
    reflectNullVertexBuffer();
    reflectIndexBuffer();
    reflectVertexIterator();
    reflectIndexIterator();
    reflectVertexFilters();
}

} // namespace quarn::vertexreflectors
