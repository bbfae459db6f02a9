/*
 * Checks that TinyXmlDocument turns XML text into a tree of XMLElement objects and back. Most
 * tests parse a short literal with parsed, reach elements by position with child, and compare
 * names, texts and attributes. Others build a tree by hand and write it, keep elements beyond the
 * life of their document, or load twice into one document. parseError covers input that must be
 * refused.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "quarn/io/binaryioexception.h"
#include "quarn/modules/tinyxml/tinyxmldocument.h"

using quarn::io::XMLElement;
using quarn::io::XMLElementRefPtr;
using quarn::tinyxml::TinyXmlDocument;
using quarn::tinyxml::TinyXmlDocumentRefPtr;

namespace {

// A parse error leaves load as an exception and fails the calling test. The caller has to hold the
// returned pointer while it uses references obtained through child.
TinyXmlDocumentRefPtr parsed(const std::string& text)
{
    TinyXmlDocumentRefPtr document(new TinyXmlDocument);
    std::istringstream in(text);
    EXPECT_TRUE(document->load(in));
    return document;
}

// A wrong index or a node that is no element throws, from at or from the cast to a reference, so
// the test fails instead of reading a bad object. The result is a borrowed reference.
XMLElement& child(const quarn::io::XMLNode& node, std::size_t index)
{
    return dynamic_cast<XMLElement&>(*node.getChildren().at(index));
}

// Also checks that a failed load leaves a new document without children. The text returned when
// nothing is thrown matches none of the expected messages, so an accepted input shows up as a
// mismatch.
std::string parseError(const std::string& text)
{
    TinyXmlDocument document;
    std::istringstream in(text);
    try {
        document.load(in);
    } catch (const quarn::io::ContentException& e) {
        EXPECT_TRUE(document.getChildren().empty());
        return e.getMessage();
    }
    return "no error";
}

} // namespace

TEST(TinyXmlDocumentTest, MirrorsElementsAttributesAndTextsInDocumentOrder)
{
    TinyXmlDocumentRefPtr document = parsed("<?xml version=\"1.0\"?>\n"
                                            "<!-- comment -->\n"
                                            "<root b=\"2\" a=\"x &amp; &lt;y&gt; &quot;z&quot; &#65;\">\n"
                                            "  <?pi data?>\n"
                                            "  <first>one</first>\n"
                                            "  <!-- skipped -->\n"
                                            "  <second><![CDATA[a < b & c]]></second>\n"
                                            "  <third><inner/></third>\n"
                                            "</root>\n"
                                            "<!-- after -->");

    EXPECT_EQ(document->getName(), "#document");
    ASSERT_EQ(document->getChildren().size(), 1u);
    XMLElement& root = child(*document, 0);
    EXPECT_EQ(root.getName(), "root");
    EXPECT_EQ(root.getParent(), document.get());
    EXPECT_EQ(root.getAttributes(), (XMLElement::Attributes{{"a", "x & <y> \"z\" A"}, {"b", "2"}}));
    // The root contains five nodes besides white space, but the processing instruction and the
    // comment get no element, so third has index 2 and not 4.
    ASSERT_EQ(root.getChildren().size(), 3u);
    EXPECT_EQ(child(root, 0).getName(), "first");
    EXPECT_EQ(child(root, 0).getText(), "one");
    EXPECT_EQ(child(root, 1).getName(), "second");
    // The text comes back without its CDATA wrapper, and its markup characters stay as they are.
    EXPECT_EQ(child(root, 1).getText(), "a < b & c");
    EXPECT_EQ(child(root, 2).getName(), "third");
    EXPECT_EQ(child(root, 2).getText(), "");
    EXPECT_EQ(child(child(root, 2), 0).getName(), "inner");
}

TEST(TinyXmlDocumentTest, TopLevelElementsAreChildrenOfTheDocument)
{
    // TinyXML accepts several top-level elements; each becomes a child in order.
    TinyXmlDocumentRefPtr document = parsed("<a/><b/>");
    ASSERT_EQ(document->getChildren().size(), 2u);
    EXPECT_EQ(child(*document, 0).getName(), "a");
    EXPECT_EQ(child(*document, 1).getName(), "b");
}

// Only the first child counts: c2 does contain "late", but an element precedes it, so its text is
// empty, just like that of e, which has no children.
TEST(TinyXmlDocumentTest, TextIsTheFirstChildWhenThatIsText)
{
    TinyXmlDocumentRefPtr document = parsed("<r><t>text<c/></t><c2><c/>late</c2><e></e></r>");
    XMLElement& root = child(*document, 0);
    EXPECT_EQ(child(root, 0).getText(), "text");
    EXPECT_EQ(child(root, 1).getText(), "");
    EXPECT_EQ(child(root, 2).getText(), "");
}

// The three children cover the three outcomes. A leading text is replaced, an empty element gains
// a text, and an element that starts with another element stays unchanged.
TEST(TinyXmlDocumentTest, SetTextReplacesAddsOrIgnores)
{
    TinyXmlDocumentRefPtr document = parsed("<r><t>old</t><e/><c><x/></c></r>");
    XMLElement& root = child(*document, 0);
    child(root, 0).setText("new");
    child(root, 1).setText("added");
    child(root, 2).setText("ignored");
    EXPECT_EQ(child(root, 0).getText(), "new");
    EXPECT_EQ(child(root, 1).getText(), "added");
    EXPECT_EQ(child(root, 2).getText(), "");
    root.setName("renamed");
    EXPECT_EQ(root.getName(), "renamed");
}

TEST(TinyXmlDocumentTest, CreatedElementsWriteAndParseBack)
{
    TinyXmlDocumentRefPtr document(new TinyXmlDocument);
    XMLElementRefPtr root = document->createElement("quarn");
    root->setAttribute("key", "a&b \"c\" <d>");
    XMLElementRefPtr value = document->createElement("value");
    // The CDATA markers in the string make the writer emit a CDATA section, so the less-than sign
    // is not escaped. Parsing then returns just the content, which is why the last check expects a
    // different string from the one set here.
    value->setText("<![CDATA[x < y]]>");
    // createElement does not attach what it creates; an element is part of the output only after
    // addChild.
    root->addChild(value);
    document->addChild(root);
    std::ostringstream out;
    document->write(out);
    EXPECT_EQ(out.str(), "<?xml version=\"1.0\" standalone=\"yes\"?>\n"
                         "<quarn key=\"a&amp;b &quot;c&quot; &lt;d&gt;\">\n"
                         "  <value><![CDATA[x < y]]></value>\n"
                         "</quarn>\n");

    TinyXmlDocumentRefPtr again = parsed(out.str());
    XMLElement& parsedRoot = child(*again, 0);
    EXPECT_EQ(parsedRoot.getAttribute("key"), "a&b \"c\" <d>");
    EXPECT_EQ(child(parsedRoot, 0).getText(), "x < y");
}

TEST(TinyXmlDocumentTest, DocumentTypeNameIsTheValueAndSurvivesALoad)
{
    TinyXmlDocumentRefPtr document(new TinyXmlDocument);
    EXPECT_EQ(document->getValue(), "");
    document->setValue("scene");
    std::istringstream in("<a/>");
    // Loading adds children but does not touch the value, even though this text has no document
    // type.
    document->load(in);
    EXPECT_EQ(document->getValue(), "scene");
}

TEST(TinyXmlDocumentTest, ElementsKeepTheParsedTreeAliveAfterTheDocumentIsGone)
{
    XMLElementRefPtr root;
    XMLElementRefPtr created;
    {
        TinyXmlDocumentRefPtr document = parsed("<root><item>kept</item></root>");
        // Takes a separate reference to an element that the document still holds, so the element
        // outlives the scope below.
        root = XMLElementRefPtr(&child(*document, 0));
        created = document->createElement("made");
        created->setText("own");
    }
    // The parent link is cleared when the document goes, so it does not dangle.
    EXPECT_EQ(root->getParent(), nullptr);
    EXPECT_EQ(root->getName(), "root");
    EXPECT_EQ(child(*root, 0).getText(), "kept");
    // Writing must work too, not only reading, so the parsed data behind the element has to be
    // still there.
    child(*root, 0).setText("changed");
    EXPECT_EQ(child(*root, 0).getText(), "changed");
    EXPECT_EQ(created->getText(), "own");
}

TEST(TinyXmlDocumentTest, ElementsOfAnEarlierLoadSurviveTheNextLoad)
{
    TinyXmlDocumentRefPtr document = parsed("<first>1</first>");
    XMLElementRefPtr first(&child(*document, 0));
    std::istringstream in("<second>2</second>");
    document->load(in);
    // A second load appends to the children and does not replace them: the first element stays at
    // index 0 and the new one follows at 1.
    ASSERT_EQ(document->getChildren().size(), 2u);
    EXPECT_EQ(first->getText(), "1");
    EXPECT_EQ(child(*document, 1).getText(), "2");
}

TEST(TinyXmlDocumentTest, ParseErrorsNameTheParserMessageAndPosition)
{
    struct Case
    {
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"", "TinyXml parser error: Error document empty."},
        {"   \n  ", "TinyXml parser error: Error document empty."},
        // No position known: the input ended inside an element.
        {"<a>\n\n   <!-- x", "TinyXml parser error: Error reading Element value."},
        // Rows and columns count from 1 and point at the offending markup.
        {"<a>\n  <b>\n</a>", "TinyXml parser error: Error reading end tag. in line 3, col. 1"},
        {"<a>\n <b>text</c></a>", "TinyXml parser error: Error reading end tag. in line 2, col. 9"},
        {"<a>\n  <b x=\"1\" x=\"2\"/></a>", "TinyXml parser error: Error parsing Element. in line 2, col. 12"},
        {"<a>\n  <b x='1' y/></a>", "TinyXml parser error: Error reading Attributes. in line 2, col. 13"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(parseError(c.text), c.message) << c.text;
}

TEST(TinyXmlDocumentTest, FailedLoadKeepsTheElementsOfTheLastGoodOne)
{
    TinyXmlDocumentRefPtr document = parsed("<good/>");
    std::istringstream in("<bad>");
    // The element is never closed, so the parser fails after it has already read a start tag.
    // Nothing of it may reach the children, which means that load attaches elements only after the
    // whole parse has succeeded.
    EXPECT_THROW(document->load(in), quarn::io::ContentException);
    ASSERT_EQ(document->getChildren().size(), 1u);
    EXPECT_EQ(child(*document, 0).getName(), "good");
}
