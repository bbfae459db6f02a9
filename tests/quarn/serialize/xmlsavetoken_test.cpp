/*
 * Drives XMLSaveToken by hand and compares the complete text it produces. A test opens a root
 * chunk, writes values or opens further chunks inside it, closes them from the inside out, and
 * looks at the stream once the root is closed. The expected strings fix layout, attribute order,
 * number format and the use of CDATA, so a change in any of these shows up here.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <sstream>
#include <string>

#include "quarn/reflect/value.h"
#include "quarn/serialize/xmlsavetoken.h"

namespace quarn::serializetest {
namespace {

using quarn::reflect::Value;
using namespace quarn::serialize;

// XMLLoadTree reads a file with this declaration in place, while one giving the version alone is
// left to TinyXML.
const char* const PROLOG = "<?xml version=\"1.0\" standalone=\"yes\"?>\n";

// Custom serializers drive the token chunk by chunk; these files pin what
// such a sequence becomes, including the odd corners a serializer may reach.
TEST(XmlSaveTokenTest, ChunkSequencesGiveTheirExactText)
{
    std::ostringstream out;
    XMLSaveToken token;
    // Attributes come out sorted by name, and the later of two equal names wins: "alpha" is
    // written once, as "second", ahead of "zeta".
    Chunk::Attribute rootAttributes[] = {{"zeta", 1u}, {"alpha", "a&b<\"'>"}, {"alpha", "second"}};
    Chunk root = openChunk(rootAttributes, 3, token, out, "root");
    // Text written into a parent before a child opens goes to that child.
    token.write(out, Value(7));
    // An array cannot have zero elements, so this one holds a dummy that the count of 0 keeps out
    // of the output.
    Chunk::Attribute none[1] = {{"unused", 0u}};
    Chunk first = openChunk(none, 0, token, out, "first");
    // Joins the 7 already waiting, with a blank between them: "7 two words".
    token.write(out, Value(std::string("two words")));
    token.closeChunk(out, first);
    Chunk empty = openChunk(none, 0, token, out, "empty");
    token.closeChunk(out, empty);
    Chunk outer = openChunk(none, 0, token, out, "outer");
    Chunk inner = openChunk(none, 0, token, out, "inner");
    // A line break in the text leads to a CDATA section, with the end tag on a line of its own.
    // The blank in "two words" does not.
    token.write(out, Value(std::string("line\none")));
    token.closeChunk(out, inner);
    token.closeChunk(out, outer);
    // Attributes changed while open replace the ones given at opening.
    rootAttributes[0].number = 42;
    // The output shows 42 and not 1 although children were closed in between, so a start tag is
    // not final until its chunk closes.
    root.setAttributes(rootAttributes, 3);
    token.closeChunk(out, root);
    EXPECT_EQ(out.str(), std::string(PROLOG) +
                             "<root alpha=\"second\" zeta=\"42\">\n"
                             "  <first>7 two words</first>\n"
                             "  <empty/>\n"
                             "  <outer>\n"
                             "    <inner><![CDATA[line\none]]>\n"
                             "    </inner>\n"
                             "  </outer>\n"
                             "</root>\n");
}

TEST(XmlSaveTokenTest, TextOfAParentWinsOverItsChildren)
{
    std::ostringstream out;
    XMLSaveToken token;
    Chunk::Attribute attributes[] = {{"n", 1u}};
    Chunk root = openChunk(attributes, 1, token, out, "root");
    Chunk child = openChunk(attributes, 1, token, out, "child");
    token.closeChunk(out, child);
    // Written after the child has closed, this text belongs to the root, and the child then
    // vanishes from the output. Text written before a child opens would have gone into the child
    // instead.
    token.write(out, Value(2.5));
    token.closeChunk(out, root);
    EXPECT_EQ(out.str(), std::string(PROLOG) + "<root n=\"1\">2.5</root>\n");
}

TEST(XmlSaveTokenTest, NumbersReadBackTheSame)
{
    struct Case
    {
        Value value;
        const char* text;
    };
    // Floats get up to 9 significant digits and doubles up to 17, enough to restore the exact
    // value; -2.0 needs no more than "-2". A bool and an unsigned char are written as numbers, not
    // as a word or a character. The smallest int is spelled as a subtraction because the literal
    // 2147483648 does not fit an int and would give the value another type.
    const Case cases[] = {
        {Value(0.1f), "0.100000001"},
        {Value(1.0 / 3.0), "0.33333333333333331"},
        {Value(1e-7f), "1.00000001e-07"},
        {Value(-2.0), "-2"},
        {Value(1e300), "1.0000000000000001e+300"},
        {Value(std::numeric_limits<float>::infinity()), "inf"},
        {Value(-std::numeric_limits<double>::infinity()), "-inf"},
        {Value(-2147483647 - 1), "-2147483648"},
        {Value(4294967295u), "4294967295"},
        {Value(true), "1"},
        {Value(static_cast<unsigned char>(200)), "200"},
        {Value(std::int64_t(-9000000000)), "-9000000000"},
    };
    for (const Case& test : cases) {
        std::ostringstream out;
        XMLSaveToken token;
        Chunk::Attribute none[1] = {{"unused", 0u}};
        Chunk root = openChunk(none, 0, token, out, "n");
        token.write(out, test.value);
        token.closeChunk(out, root);
        EXPECT_EQ(out.str(), std::string(PROLOG) + "<n>" + test.text + "</n>\n") << test.text;
    }
}

// Records of mixed components go out component by component, each number
// followed by a blank.
TEST(XmlSaveTokenTest, PlainRecordsGiveEveryNumberExactly)
{
    struct Record
    {
        std::uint8_t byte;
        std::int8_t small;
        std::int16_t half;
        float weight;
        double ratio;
    };
    // The last number of each group of three is a width in bits: 8 + 8 + 16 + 32 + 64 = 128, or 16
    // bytes a record.
    const PODLayout layout = makePODLayout(
        {POD_UNSIGNED, 1, 8, POD_SIGNED, 1, 8, POD_SIGNED, 1, 16, POD_FLOAT, 1, 32, POD_FLOAT, 1, 64});
    unsigned char bytes[2 * 16];
    const Record records[] = {{200, -5, -300, 0.1f, 1.0 / 3.0},
                              {0, 0, 0, -std::numeric_limits<float>::infinity(), 1e300}};
    // Copied field by field to offsets 0, 1, 2, 4 and 8, so the bytes match the layout whatever
    // padding the compiler gives the struct.
    for (int i = 0; i < 2; ++i) {
        unsigned char* at = bytes + 16 * i;
        std::memcpy(at, &records[i].byte, 1);
        std::memcpy(at + 1, &records[i].small, 1);
        std::memcpy(at + 2, &records[i].half, 2);
        std::memcpy(at + 4, &records[i].weight, 4);
        std::memcpy(at + 8, &records[i].ratio, 8);
    }
    std::ostringstream out;
    XMLSaveToken token;
    Chunk::Attribute none[1] = {{"unused", 0u}};
    Chunk root = openChunk(none, 0, token, out, "r");
    token.writePOD(out, bytes, 2, layout);
    token.closeChunk(out, root);
    // Both values of one component stand together: 200 and 0 are the first bytes of the two
    // records, then -5 and 0 follow. The blank after the last number stays inside the CDATA
    // section.
    EXPECT_EQ(out.str(), std::string(PROLOG) +
                             "<r><![CDATA[200 0 -5 0 -300 0 0.100000001 -inf "
                             "0.33333333333333331 1.0000000000000001e+300 ]]></r>\n");
}

TEST(XmlSaveTokenTest, ClosingWhatWasNeverOpenedThrows)
{
    std::ostringstream out;
    XMLSaveToken token;
    // Built directly and not by openChunk, so the token has no open chunk to match it.
    Chunk chunk("lost");
    EXPECT_THROW(token.closeChunk(out, chunk), quarn::core::Exception);
}

} // namespace
} // namespace quarn::serializetest
