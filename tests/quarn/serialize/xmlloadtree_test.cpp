#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>
#include <streambuf>
#include <string>
#include <utility>
#include <vector>

#include "quarn/io/binaryioexception.h"
#include "quarn/serialize/xmlloadtree.h"

namespace quarn::serialize {
namespace {

// The tree as one text: every name, attribute and text, nested.
void describe(const XMLLoadTree& tree, const XMLLoadTree::Element& element, std::string& out)
{
    out += "<" + std::string(element.name);
    for (std::uint32_t i = 0; i < element.attributeCount; ++i)
        out += " " + std::string(tree.attributes(element)[i].name) + "=[" + tree.attributes(element)[i].value + "]";
    out += " text=[" + std::string(element.text) + "]>";
    for (const XMLLoadTree::Element* child = tree.firstChild(element); child; child = tree.nextSibling(*child))
        describe(tree, *child, out);
    out += "</>";
}

struct Parsed
{
    bool refused = false;
    bool inPlace = false;
    std::string tree;
};

Parsed parse(const std::string& text)
{
    Parsed parsed;
    XMLLoadTree tree;
    std::istringstream in(text);
    try {
        tree.parse(in);
    } catch (const quarn::io::ContentException&) {
        parsed.refused = true;
        return parsed;
    }
    parsed.inPlace = tree.readInPlace();
    if (tree.root())
        describe(tree, *tree.root(), parsed.tree);
    return parsed;
}

// A comment after the root is outside what is read in place, so this is
// TinyXML's reading of the same elements. Both readers end at a zero byte.
Parsed parseByTinyXml(const std::string& text)
{
    const std::string read = text.substr(0, text.find('\0'));
    // An empty document is an error; one holding a comment is not.
    if (read.find_first_not_of(" \t\r\n") == std::string::npos)
        return parse(read);
    Parsed parsed = parse(read + "<!-- -->");
    EXPECT_FALSE(parsed.inPlace);
    return parsed;
}

void expectSameAsTinyXml(const std::string& text, bool inPlace)
{
    const Parsed own = parse(text);
    const Parsed tiny = parseByTinyXml(text);
    EXPECT_EQ(own.inPlace, inPlace) << text;
    EXPECT_EQ(own.refused, tiny.refused) << text;
    EXPECT_EQ(own.tree, tiny.tree) << text;
}

std::string fixture()
{
    std::ifstream in(QUARN_TEST_DATA_DIR "/serialize/graph.xml", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The saved graph without its one text that needs character references.
std::string plainFixture()
{
    std::string text = fixture();
    const std::string references = "a&#13;&#10;line";
    text.replace(text.find(references), references.size(), "a line");
    return text;
}

TEST(XMLLoadTree, ReadsSavedFilesInPlaceAsTinyXmlReadsThem)
{
    expectSameAsTinyXml(fixture(), false);
    expectSameAsTinyXml(plainFixture(), true);
    struct Case
    {
        const char* text;
        bool inPlace;
    };
    const std::vector<Case> cases = {
        {"<a/>", true},
        {"  <a x=\"1\"  y=\"&amp;&lt;&gt;&quot;&apos; >\"/>  ", true},
        {"<a>  two   words \t\r\n here  </a>", true},
        {"<a>x &amp; y<b/>after</a>", true},
        {"<a><b/>text only second</a>", true},
        {"<a>  <![CDATA[ keep  <raw> & ]]>  </a>", true},
        {"<a><![CDATA[]]></a>", true},
        {"<a><![CDATA[  ]]>text</a>", true},
        {"<a>&amp;</a>", true},
        {"<a>x</a>", true},
        {"<a.b-c:d_e f.g-h=\"\"></a.b-c:d_e>", true},
        {"<?xml version=\"1.0\" standalone=\"yes\"?>\n<q r=\"s\"><v>1 2 3</v></q>\n", true},
        // Left to TinyXML: other declarations, entities, quotes and blanks.
        {"<?xml version=\"1.0\"?><a/>", false},
        {"<a>&#10;x&#x41;</a>", false},
        {"<a>&unknown;</a>", false},
        {"<a x='1'/>", false},
        {"<a x = \"1\"/>", false},
        {"<a x=\"1\"y=\"2\"/>", false},
        {"<a x=\"1\" x=\"2\"/>", false},
        {"<a x=\"\t\"/>", false},
        {"<a>\xc3\xa9</a>", false},
        {"<!-- c --><a/>", false},
        {"<a></a >", false},
        {"<a><!-- c -->x</a>", false},
        {"\xef\xbb\xbf<a/>", false},
        {"<a/><b/>", false},
        // Malformed: refused by TinyXML with its own texts.
        {"<a>", false},
        {"<a></b>", false},
        {"<a><![CDATA[x</a>", false},
        {"<a x=\"1/>", false},
        {"<a>x", false},
    };
    for (const Case& test : cases)
        expectSameAsTinyXml(test.text, test.inPlace);
}

// A stream that can only go forward, as a pipe or a decompressor reads.
class ForwardOnlyBuffer : public std::streambuf
{
public:
    explicit ForwardOnlyBuffer(std::string text) : m_text(std::move(text))
    {
        setg(m_text.data(), m_text.data(), m_text.data() + m_text.size());
    }

private:
    std::string m_text;
};

std::string describeParse(std::istream& in, bool& inPlace)
{
    XMLLoadTree tree;
    tree.parse(in);
    inPlace = tree.readInPlace();
    std::string out;
    if (tree.root())
        describe(tree, *tree.root(), out);
    return out;
}

// The text after a stream's position is read alike from a string, a file
// and a stream that cannot go back, whether in place or by TinyXML, and the
// stream is left at its end.
TEST(XMLLoadTree, ReadsTheRestOfAnyStreamAlike)
{
    const std::string prefix = "skipped<x>";
    for (const std::string& text : {plainFixture(), fixture()}) {
        const std::string whole = prefix + text;
        bool expectedInPlace = false;
        std::istringstream plain(text);
        const std::string expected = describeParse(plain, expectedInPlace);
        ASSERT_FALSE(expected.empty());

        std::istringstream strings(whole);
        strings.seekg(std::streamoff(prefix.size()));
        const std::string path = ::testing::TempDir() + "xmlloadtree_rest.xml";
        std::ofstream(path, std::ios::binary) << whole;
        std::ifstream file(path, std::ios::binary);
        file.seekg(std::streamoff(prefix.size()));
        ForwardOnlyBuffer forwardBuffer(text);
        std::istream forward(&forwardBuffer);
        for (std::istream* in : {static_cast<std::istream*>(&strings), static_cast<std::istream*>(&file), &forward}) {
            bool inPlace = !expectedInPlace;
            EXPECT_EQ(describeParse(*in, inPlace), expected);
            EXPECT_EQ(inPlace, expectedInPlace);
            EXPECT_EQ(in->rdbuf()->sgetc(), std::char_traits<char>::eof());
        }
        file.close();
        std::remove(path.c_str());
    }
}

// Damaged copies of a saved file: whatever is read in place must be what
// TinyXML reads, and what TinyXML refuses must be refused.
TEST(XMLLoadTree, DamagedFilesReadAsTinyXmlReadsThem)
{
    const std::string good = plainFixture();
    const std::string pieces[] = {" ", "\t", "\n", "<", ">", "/", "&", "&amp;", "\"", "=", "]]>", "<![CDATA[", "a",
                                  "</value>", "<b/>", "&#1;", "\x01", std::string(1, '\0'), "?", "!", "-", "'"};
    std::mt19937 random(16);
    unsigned inPlace = 0;
    for (int i = 0; i < 1500; ++i) {
        std::string text = good;
        const int edits = 1 + static_cast<int>(random() % 3);
        for (int edit = 0; edit < edits; ++edit) {
            const std::size_t at = random() % text.size();
            const std::string& piece = pieces[random() % std::size(pieces)];
            if (random() % 2)
                text.insert(at, piece);
            else
                text.replace(at, std::min(piece.size(), text.size() - at), piece);
        }
        const Parsed own = parse(text);
        const Parsed tiny = parseByTinyXml(text);
        ASSERT_EQ(own.refused, tiny.refused) << text;
        ASSERT_EQ(own.tree, tiny.tree) << text;
        inPlace += own.inPlace;
    }
    // Most damage is harmless to the reading in place, which is then used.
    EXPECT_GT(inPlace, 100u);
}

} // namespace
} // namespace quarn::serialize
