/*
 * Checks how attribute texts such as "position(3f)" are parsed, printed and laid out into vertex
 * formats. Most cases are table rows run through fromString, with the results compared as text,
 * stride, flags and offsets. Attributes parse on their own first; a format then splits its text at
 * white space, parses each token and adds up the byte sizes to place the next attribute. Failures
 * are compared by their exact message, because the attribute parser and the format parser word
 * theirs differently.
 */
#include <gtest/gtest.h>

#include <string>

#include "quarn/core/exception.h"
#include "quarn/graphics/vertexattributeids.h"
#include "quarn/graphics/vertexformat.h"

namespace quarn::graphics {
namespace {

namespace ids = vertexattributeids;

// Returns the message of the failure, or an empty string if the text parses. The messages expected
// by the callers are not empty, so an accepted text fails the comparison.
std::string failureOf(const std::string& text)
{
    try {
        VertexFormat::fromString(text);
    } catch (const quarn::core::Exception& error) {
        return error.getMessage();
    }
    return "";
}

TEST(VertexAttributeTest, FixedIdentifiersAreDistinctValidNames)
{
    const quarn::core::Identifier all[] = {ids::POSITION,         ids::NORMAL,           ids::COLOR,
                                           ids::SECONDARY_COLOR,  ids::FOG_COORD,        ids::TEXTURE_COORD[0],
                                           ids::TEXTURE_COORD[1], ids::TEXTURE_COORD[2], ids::TEXTURE_COORD[3],
                                           ids::TEXTURE_COORD[4], ids::TEXTURE_COORD[5], ids::TEXTURE_COORD[6],
                                           ids::TEXTURE_COORD[7]};
    for (std::size_t i = 0; i < std::size(all); ++i) {
        EXPECT_TRUE(all[i].isValid());
        EXPECT_FALSE(VertexAttribute(all[i], 1, VertexAttribute::TYPE_FLOAT).isGeneric());
        // Comparing with the earlier entries covers each pair once.
        for (std::size_t j = 0; j < i; ++j)
            EXPECT_NE(all[i], all[j]);
    }
    EXPECT_TRUE(VertexAttribute("tangent", 3, VertexAttribute::TYPE_FLOAT).isGeneric());
}

TEST(VertexAttributeTest, ParsesAndPrintsTable)
{
    struct Case
    {
        const char* text;
        const char* printed;
        std::uint8_t size;
        VertexAttribute::Type type;
        // Size times the bytes of one component: 4d gives 4 * 8 = 32. An attribute without a type
        // has 0.
        std::uint32_t bytes;
    };
    // Names are lowered, blanks and a plus sign before the number are accepted, and text after the
    // closing bracket is ignored. An unknown type letter does not throw but yields TYPE_NONE. Some
    // fixed names have a default when the brackets are missing, as color does with 4ub.
    const Case cases[] = {
        {"position(3f)", "position(3f)", 3, VertexAttribute::TYPE_FLOAT, 12},
        {"normal( 3  f )", "normal(3f)", 3, VertexAttribute::TYPE_FLOAT, 12},
        {"tangent(4d)", "tangent(4d)", 4, VertexAttribute::TYPE_DOUBLE, 32},
        {"weights(4b)", "weights(4b)", 4, VertexAttribute::TYPE_BYTE, 4},
        {"bones(2s)", "bones(2s)", 2, VertexAttribute::TYPE_SHORT, 4},
        {"ids(1i)", "ids(1i)", 1, VertexAttribute::TYPE_INT, 4},
        {"color(4ub)", "color(4ub)", 4, VertexAttribute::TYPE_UNSIGNED_BYTE, 4},
        {"packed(2us)", "packed(2us)", 2, VertexAttribute::TYPE_UNSIGNED_SHORT, 4},
        {"Index(1ui)", "index(1ui)", 1, VertexAttribute::TYPE_UNSIGNED_INT, 4},
        {"odd(3x)", "odd(3)", 3, VertexAttribute::TYPE_NONE, 0},
        {"color", "color(4ub)", 4, VertexAttribute::TYPE_UNSIGNED_BYTE, 4},
        {"fogcoord", "fogcoord(1f)", 1, VertexAttribute::TYPE_FLOAT, 4},
        {"texcoord3(2f)trailing", "texcoord3(2f)", 2, VertexAttribute::TYPE_FLOAT, 8},
        {"texcoord1( +2 f )", "texcoord1(2f)", 2, VertexAttribute::TYPE_FLOAT, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const VertexAttribute attribute = VertexAttribute::fromString(c.text);
        EXPECT_EQ(attribute.toString(), c.printed);
        EXPECT_EQ(attribute.getSize(), c.size);
        EXPECT_EQ(attribute.getType(), c.type);
        EXPECT_EQ(attribute.byteSize(), c.bytes);
    }
    EXPECT_EQ(VertexAttribute::fromString("texcoord3(2f)").getTextureCoordinateIndex(), 3);
    // An empty text gives an attribute with an invalid identifier instead of an exception. A whole
    // format made from an empty text does throw.
    EXPECT_FALSE(VertexAttribute::fromString("").getIdentifier().isValid());
}

TEST(VertexAttributeTest, RefusesMalformedTexts)
{
    // texcoord0 and tangent have no default, so they need brackets. The count must be from 1 to
    // 255, with 0 and 256 just outside, and a number far too long for an integer must be refused
    // rather than wrapped.
    for (const char* text : {"(3f)", "texcoord0", "tangent", "3d(3f)", "position(3f", "position)3f(", "position(f)",
                             "position(0f)", "position(3)", "position(256f)", "position(-1f)", "position(- 3f)",
                             "position(99999999999999999999f)", "name_x(3f)",
                             "averylongname(3f)"}) {
        SCOPED_TRACE(text);
        try {
            VertexAttribute::fromString(text);
            // Records the failure and goes on, so one wrongly accepted text does not hide the
            // rest.
            ADD_FAILURE() << "accepted";
        } catch (const quarn::core::Exception& error) {
            EXPECT_EQ(error.getMessage(), std::string("Invalid vertex attribute: ") + text);
        }
    }
}

TEST(VertexFormatTest, LayoutAndFlagsTable)
{
    struct Case
    {
        const char* text;
        std::uint32_t stride;
        std::uint32_t flags;
    };
    // Flags add up per attribute: position 0x1, normal 0x2, colour 0x4 and its alpha 0x8, with the
    // texture set count from 0x100 upwards. So position with color(4ub) gives 0x1 + 0x4 + 0x8 =
    // 0xd. An attribute such as tangent adds to the stride but sets no flag.
    const Case cases[] = {
        {"position(3f) normal(3f) texcoord0(2f)", 32, 0x103},
        {"position(3f) color(3ub)", 15, 0x5},
        {"position(3f) color(4ub)", 16, 0xd},
        {"position seccolor fogcoord", 20, 0x31},
        {"position(3f) texcoord0(2f) texcoord1(2f)", 28, 0x201},
        // The last texture set decides the count.
        {"texcoord2(2f) texcoord0(2f)", 16, 0x100},
        {"tangent(3f)", 12, 0x0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const VertexFormat format = VertexFormat::fromString(c.text);
        EXPECT_EQ(format.getStride(), c.stride);
        EXPECT_EQ(format.getFlags(), c.flags);
        EXPECT_TRUE(format.isValid());
        // The printed form parses back to an equal format.
        EXPECT_EQ(VertexFormat::fromString(format.toString()), format);
    }
    const VertexFormat format = VertexFormat::fromString("position(3f) normal(3f) texcoord0(2f)");
    EXPECT_EQ(format.getAttributeAt(1).getOffset(), 12);
    EXPECT_EQ(format.getAttributeAt(2).getOffset(), 24);
    EXPECT_EQ(format.getAttributeAt(2).getIndex(), 2);
    // The slot lookup must agree with the attribute's own offset: 12 after the position, 24 after
    // position and normal.
    EXPECT_EQ(format.getOffset(VertexFormat::SLOT_NORMAL), 12);
    EXPECT_EQ(format.getOffset(VertexFormat::SLOT_TEXTURE_COORD0), 24);
}

TEST(VertexFormatTest, ConstructedFromFlags)
{
    const VertexFormat format(VertexFormat::VF_POSITION | VertexFormat::VF_NORMAL | VertexFormat::VF_COLOR |
                              VertexFormat::VF_COLOR_ALPHA | VertexFormat::textureCountFlags(2));
    // The alpha flag makes the colour 4ub instead of 3ub. The stride is 12 + 12 + 4 + 8 + 8 = 44.
    EXPECT_EQ(format.toString(), "position(3f) normal(3f) color(4ub) texcoord0(2f) texcoord1(2f)");
    EXPECT_EQ(format.getFlags(), 0x20fu);
    EXPECT_EQ(format.getStride(), 44u);
    // The alpha bit alone adds nothing; it follows from the colour.
    EXPECT_EQ(VertexFormat(VertexFormat::VF_COLOR_ALPHA).getAttributeCount(), 0u);
}

TEST(VertexFormatTest, FromStringFailures)
{
    EXPECT_EQ(failureOf(""), "Invalid vertex attribute string: ");
    EXPECT_EQ(failureOf("   "), "Invalid vertex attribute string: ");
    // VertexAttribute::fromString accepts odd(3x) as an attribute without a type; the format is
    // what refuses it. The next text already fails in the attribute parser, hence the other
    // message.
    EXPECT_EQ(failureOf("position(3f) odd(3x)"), "Invalid vertex attribute string: odd(3x)");
    EXPECT_EQ(failureOf("position(3f) texcoord0"), "Invalid vertex attribute: texcoord0");
}

TEST(VertexFormatTest, LeadingWhiteSpaceIsSkippedButTrailingReadsAnEmptyToken)
{
    const VertexFormat format = VertexFormat::fromString("  position(3f)\tnormal(3f)");
    EXPECT_EQ(format.toString(), "position(3f) normal(3f)");
    // The quoted token after the colon is empty. Formats must therefore print without a trailing
    // blank, or their text would not parse back.
    EXPECT_EQ(failureOf("position(3f) normal(3f) \n"), "Invalid vertex attribute string: ");
}

TEST(VertexFormatTest, OffsetsPastOneByteAreRefused)
{
    // Four attributes of 64, 64, 64 and 56 bytes: the fifth starts at 248.
    const std::string four = "a(8d) b(8d) c(8d) d(7d)";
    const VertexFormat fits = VertexFormat::fromString(four + " last(2f)");
    EXPECT_EQ(fits.getAttributeAt(4).getOffset(), 248);
    // The limit applies to where an attribute starts, not to where it ends, so a stride of 256 is
    // allowed. Below, f(1d) fills bytes 248 to 255 and g would be the first to start at 256.
    EXPECT_EQ(fits.getStride(), 256u);
    EXPECT_NE(failureOf(four + " f(1d) g(1f)").find("would start at byte 256"), std::string::npos);

    VertexFormat format = fits;
    EXPECT_THROW(format.addAttribute(VertexAttribute::NORMAL), quarn::core::Exception);
    // A refused addAttribute must leave the format as it was, including its stride.
    EXPECT_EQ(format, fits);
    EXPECT_EQ(format.getStride(), 256u);
    EXPECT_THROW(fits.withNormal(), quarn::core::Exception);
}

TEST(VertexFormatTest, LookupEqualityAndEditing)
{
    VertexFormat format = VertexFormat::fromString("position(3f) color(4ub)");
    EXPECT_EQ(format.getAttribute(ids::COLOR).getOffset(), 12);
    try {
        format.getAttribute("tangent");
        ADD_FAILURE();
    } catch (const quarn::core::Exception& error) {
        EXPECT_EQ(error.getMessage(), "Attribute not found: tangent");
    }
    EXPECT_NE(format, VertexFormat::fromString("position(3f) color(3ub)"));
    EXPECT_NE(format, VertexFormat::fromString("color(4ub) position(3f)"));

    const VertexFormat merged = format.merged(VertexFormat::fromString("color(3ub) texcoord1(2f) normal(3f)"));
    // On a shared name the format's own attribute wins, so the colour stays 4ub. New attributes
    // are appended in the order of the other format.
    EXPECT_EQ(merged.toString(), "position(3f) color(4ub) texcoord1(2f) normal(3f)");
    EXPECT_EQ(merged.getFlags(), 0x20fu);

    VertexFormat normals = format.withNormal().withNormal();
    // withNormal does not look for an existing normal, so calling it twice gives two. removeNormal
    // then takes out both.
    EXPECT_EQ(normals.getAttributeCount(), 4u);
    normals.removeNormal();
    EXPECT_EQ(normals, format);
    EXPECT_EQ(normals.getStride(), 16u);

    format.removeAttribute(VertexAttribute::fromString("color(3ub)"));
    // Removal compares more than the name: color(3ub) does not match the 4ub colour.
    EXPECT_EQ(format.getAttributeCount(), 2u);
    format.removeAttribute(VertexAttribute::COLOR);
    format.removeAttribute(VertexAttribute::POSITION);
    EXPECT_FALSE(format.isValid());
    EXPECT_EQ(format.getStride(), 0u);
    EXPECT_EQ(format.getFlags(), 0u);
}

TEST(VertexFormatTest, TextureCoordinateMapping)
{
    for (int set = 0; set < 8; ++set) {
        EXPECT_EQ(VertexFormat::textureCoordinateIndex(VertexFormat::textureCoordinateAttribute(set)), set);
        EXPECT_EQ(vertexAttributeKind(VertexFormat::textureCoordinateAttribute(set)), 4);
    }
    EXPECT_FALSE(VertexFormat::textureCoordinateAttribute(8).isValid());
    // An attribute that is no texture coordinate also gives 0, the same as set 0, so this index
    // alone cannot tell them apart.
    EXPECT_EQ(VertexFormat::textureCoordinateIndex(ids::NORMAL), 0);
    EXPECT_EQ(vertexAttributeKind(ids::POSITION), 1);
    EXPECT_EQ(vertexAttributeKind(ids::COLOR), 3);
    EXPECT_EQ(vertexAttributeKind(ids::SECONDARY_COLOR), 0);
}

} // namespace
} // namespace quarn::graphics
