/*
 * Checks the reflection entries of vertex formats, vertex and index buffers, their iterators and
 * the vertex filters. The first test compares whole registrations with a table, the second makes
 * sure that reflection refuses to delete a counted buffer, and the third edits a vertex format
 * through its attributes container. That last one is a single sequence on one format: each add,
 * remove or clear changes the state the following checks start from, so its steps can't be
 * reordered.
 */
#include "quarn/reflectors/graphics/vertexreflectors.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "quarn/core/exception.h"
#include "quarn/graphics/indexbuffer.h"
#include "quarn/graphics/vertexformat.h"
#include "quarn/reflect/containerannotation.h"
#include "quarn/reflect/containerelementnotfoundexception.h"
#include "quarn/reflect/elementaccessors.h"
#include "quarn/reflect/property.h"
#include "quarn/reflect/type.h"
#include "quarn/reflect/typedestructor.h"
#include "quarn/reflect/value.h"
#include "tests/support/reflectedtypes.h"

namespace {

using quarn::graphics::VertexAttribute;
using quarn::graphics::VertexFormat;
using quarn::reflect::Value;

TEST(VertexReflectorsTest, EveryClassIsRegisteredWithItsMembers)
{
    // The braces hold the type name, its base types, its methods and then its properties. The
    // predefined attributes such as POSITION are listed with the properties, next to real fields
    // such as size and offset.
    quarn::test::expectRegistered({"quarn::graphics::VertexAttribute",
                                   {},
                                   {"isValid", "isGeneric", "toString", "fromString"},
                                   {"identifier", "size", "offset", "stride", "POSITION", "NORMAL", "COLOR",
                                    "TEXTURE_COORD0", "TEXTURE_COORD1"},
                                   1});
    quarn::test::expectRegistered(
        {"quarn::graphics::VertexFormat", {}, {"isValid", "toString", "fromString"}, {"attributes"}, 2});
    quarn::test::expectRegistered({"quarn::graphics::VertexBuffer",
                                   {"quarn::core::RefCounted", "quarn::graphics::DisplayBuffer"},
                                   {},
                                   {"format"},
                                   1});
    quarn::test::expectRegistered(
        {"quarn::graphics::NullVertexBuffer", {"quarn::graphics::VertexBuffer"}, {}, {}, 0});
    // The primitive kinds are listed as properties of the buffer type itself. The enumeration they
    // belong to is a registered type of its own and is looked up at the end of this test.
    quarn::test::expectRegistered({"quarn::graphics::IndexBuffer",
                                   {"quarn::core::RefCounted", "quarn::graphics::DisplayBuffer"},
                                   {"validate"},
                                   {"POINT_LIST", "LINE_LIST", "LINE_STRIP", "TRIANGLE_LIST", "TRIANGLE_STRIP",
                                    "TRIANGLE_FAN", "primitiveType"},
                                   0});
    quarn::test::expectRegistered({"quarn::graphics::VertexIterator",
                                   {"quarn::graphics::VertexIteratorBase"},
                                   {"unlockBuffer", "next", "setPosition", "setNormal", "setTextureCoord"},
                                   {},
                                   1});
    quarn::test::expectRegistered({"quarn::graphics::IndexIterator",
                                   {"quarn::graphics::IndexIteratorBase"},
                                   {"unlockBuffer", "getValue", "setValue"},
                                   {},
                                   1});
    quarn::test::expectRegistered({"quarn::graphics::filters::XFormVertexFilter",
                                   {"quarn::graphics::VertexFilter"},
                                   {},
                                   {},
                                   2});
    quarn::test::expectRegistered({"quarn::graphics::filters::WorldUVVertexFilter",
                                   {"quarn::graphics::VertexFilter"},
                                   {},
                                   {},
                                   2});
    EXPECT_NE(quarn::test::namedType("quarn::graphics::IndexBuffer::Type"), nullptr);
}

TEST(VertexReflectorsTest, IndexBuffersAreNotDestroyedByReflection)
{
    quarn::reflect::Type* type = quarn::test::namedType("quarn::graphics::IndexBuffer");
    ASSERT_NE(type, nullptr);
    // The counted pointer owns the buffer throughout. Since destroy has to throw before deleting
    // anything, the buffer is still released in the normal way when this pointer goes out of
    // scope.
    quarn::graphics::IndexBufferRefPtr buffer = new quarn::graphics::IndexBuffer(
        quarn::graphics::DisplayBuffer::USAGE_STATIC);
    try {
        type->destructor()->destroy(Value(buffer.get()));
        // Reached when destroy returns normally, which would mean that the refusal did not happen.
        ADD_FAILURE();
    } catch (const std::runtime_error& error) {
        // The text is compared in full, so the message has to carry the qualified type name and
        // keep its exact wording.
        EXPECT_STREQ(error.what(), "Destructor of type 'quarn::graphics::IndexBuffer' is inaccessible!");
    }
}

TEST(VertexReflectorsTest, AttributesContainer)
{
    quarn::reflect::Type* type = quarn::test::namedType("quarn::graphics::VertexFormat");
    ASSERT_NE(type, nullptr);
    quarn::reflect::ContainerAnnotation* container =
        type->findOwnProperty("attributes")->getContainerAnnotation();
    ASSERT_NE(container, nullptr);

    // Attributes are laid out in the order written: position takes three floats at offset 0,
    // texcoord0 two floats at offset 12, which gives a stride of 20 bytes.
    VertexFormat format = VertexFormat::fromString("position(3f) texcoord0(2f)");
    // The Value holds the address of the local format, so what the container changes can be read
    // from format directly.
    const Value owner(&format);
    EXPECT_EQ(container->elementCounter()->count(owner), 2u);
    Value result;
    // The getter accepts two kinds of key. An integer is a position counted from zero, so 1 yields
    // the second attribute, while a string is matched against the attribute's name.
    container->elementGetter()->get(owner, Value(1), result);
    EXPECT_EQ(result.getReference<const VertexAttribute>().toString(), "texcoord0(2f)");
    container->elementGetter()->get(owner, Value(std::string("position")), result);
    EXPECT_EQ(result.getReference<const VertexAttribute>().getSize(), 3);
    // An unknown name is a usable key without a match, and it is reported with a message that
    // repeats the name.
    try {
        container->elementGetter()->get(owner, Value(std::string("normal")), result);
        ADD_FAILURE();
    } catch (const quarn::core::Exception& error) {
        EXPECT_EQ(error.getMessage(), "Attribute not found: normal");
    }
    // A floating-point key is neither a position nor a name. It must raise the container exception
    // and not be rounded to index 2.
    EXPECT_THROW(container->elementGetter()->get(owner, Value(2.5), result),
                 quarn::reflect::ContainerElementNotFoundException);
    // contains takes an attribute, not a key. The first one is read from the format and so matches
    // itself; the predefined texcoord0 does not match, because the format's own one has been moved
    // to offset 12, behind the position.
    EXPECT_TRUE(container->elementGetter()->contains(owner, Value(format.getAttributeAt(0))));
    // Equal in every field, offset included.
    EXPECT_FALSE(container->elementGetter()->contains(owner, Value(VertexAttribute::TEXTURE_COORD0)));

    // The new attribute goes to the end: 20 bytes so far plus three floats make 32, with the
    // normal at offset 20.
    container->elementAdder()->add(owner, Value(VertexAttribute::NORMAL));
    EXPECT_EQ(format.getStride(), 32u);
    EXPECT_EQ(format.getFlags(), 0x103u);
    // The attribute to remove is described by value, built from text, and need not be the object
    // stored in the format.
    container->elementRemover()->remove(owner, Value(VertexAttribute::fromString("position(3f)")));
    EXPECT_EQ(format.toString(), "texcoord0(2f) normal(3f)");
    // Removal closes the gap. With the 12 bytes of the position gone, texcoord0 starts at 0 and
    // the normal moves from 20 to 8, just behind two floats.
    EXPECT_EQ(format.getAttributeAt(1).getOffset(), 8);
    // An emptied format counts as invalid, and its stride falls back to zero instead of keeping
    // the last layout.
    container->elementRemover()->clear(owner);
    EXPECT_FALSE(format.isValid());
    EXPECT_EQ(format.getStride(), 0u);
}

} // namespace
