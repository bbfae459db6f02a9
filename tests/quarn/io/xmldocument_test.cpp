/*
 * Checks the XML tree and its writer against exact output, using a minimal document and element
 * class that keep their strings in members. The writing tests build a tree with createElement,
 * setAttribute, setText and addChild, then compare the whole text that write() produces. The node
 * tests look at the links between parents and children: moving, refusing cycles, clearing the
 * parent link and searching. Elements are held by counted pointers, so several tests use inner
 * scopes to decide when a reference goes.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "quarn/core/exception.h"
#include "quarn/io/xmldocument.h"

using quarn::io::XMLDocument;
using quarn::io::XMLElement;
using quarn::io::XMLElementRefPtr;
using quarn::io::XMLNodeRefPtr;

namespace {

// The smallest document implementation: names and texts kept in members.
class PlainElement : public XMLElement
{
public:
    explicit PlainElement(const std::string& name) : m_name(name) {}
    void setName(const std::string& name) override { m_name = name; }
    std::string getName() const override { return m_name; }
    std::string getText() const override { return m_text; }
    void setText(const std::string& text) override { m_text = text; }

private:
    std::string m_name;
    std::string m_text;
};

// createElement is the factory the tests get their elements from; an element it returns belongs to
// no parent until addChild is called. Loading is not exercised here, so load() just reports
// failure.
class PlainDocument : public XMLDocument
{
public:
    void setValue(const std::string& value) override { m_type = value; }
    std::string getValue() const override { return m_type; }
    XMLElementRefPtr createElement(const std::string& name) override { return XMLElementRefPtr(new PlainElement(name)); }
    bool load(std::istream&) override { return false; }

private:
    std::string m_type;
};

std::string written(const XMLDocument& document)
{
    std::ostringstream out;
    document.write(out);
    return out.str();
}

} // namespace

TEST(XMLDocumentTest, WritesPrologRootAttributesByNameTextsAndIndentedChildren)
{
    PlainDocument document;
    XMLElementRefPtr root = document.createElement("quarn");
    // Set in the order rootid, numvalues, revision but expected as numvalues, revision, rootid:
    // the writer sorts attributes by name, which keeps the output independent of the order of the
    // calls.
    root->setAttribute("rootid", "1");
    root->setAttribute("numvalues", "2");
    root->setAttribute("revision", "3");
    XMLElementRefPtr value = document.createElement("value");
    value->setAttribute("type", "Foo");
    value->setAttribute("id", "1");
    XMLElementRefPtr property = document.createElement("property");
    property->setAttribute("name", "size");
    property->setText("12");
    XMLElementRefPtr lines = document.createElement("property");
    // A text with a line break moves the end tag to a line of its own, indented like the start
    // tag. The one-line text "12" above keeps its end tag beside it.
    lines->setText("a\nb");
    value->addChild(property);
    value->addChild(lines);
    root->addChild(value);
    // With neither text nor children, an element is written as a single self-closing tag.
    root->addChild(document.createElement("empty"));
    document.addChild(root);

    EXPECT_EQ(written(document), "<?xml version=\"1.0\" standalone=\"yes\"?>\n"
                                 "<quarn numvalues=\"2\" revision=\"3\" rootid=\"1\">\n"
                                 "  <value id=\"1\" type=\"Foo\">\n"
                                 "    <property name=\"size\">12</property>\n"
                                 "    <property>a\nb\n    </property>\n"
                                 "  </value>\n"
                                 "  <empty/>\n"
                                 "</quarn>\n");
}

TEST(XMLDocumentTest, WritesDocumentTypeAndLeavesChildrenOfTextElementsOut)
{
    PlainDocument document;
    document.setValue("scene");
    XMLElementRefPtr root = document.createElement("root");
    // Text goes out exactly as given, markup included, so whoever sets it has to escape it or wrap
    // it in CDATA. Attribute values are treated differently: the writer escapes those.
    root->setText("<![CDATA[a<b]]>");
    // An element has either text or children in the output. As root has text, this child is left
    // out without an error.
    root->addChild(document.createElement("hidden"));
    document.addChild(root);

    EXPECT_EQ(written(document), "<?xml version=\"1.0\" standalone=\"yes\"?>\n"
                                 "<!DOCTYPE scene>\n"
                                 "<root><![CDATA[a<b]]></root>\n");
}

TEST(XMLDocumentTest, EscapesMarkupInAttributeValues)
{
    PlainDocument document;
    XMLElementRefPtr root = document.createElement("element");
    root->setAttribute("key", "a&b \"c\" <d>");
    document.addChild(root);

    EXPECT_EQ(written(document), "<?xml version=\"1.0\" standalone=\"yes\"?>\n"
                                 "<element key=\"a&amp;b &quot;c&quot; &lt;d&gt;\"/>\n");
}

TEST(XMLDocumentTest, DocumentNameIsFixedAndElementsHaveNoValue)
{
    PlainDocument document;
    document.setName("other");
    EXPECT_EQ(document.getName(), "#document");
    XMLElementRefPtr element = document.createElement("a");
    // Elements accept setValue without complaint but keep nothing, so the value read back is
    // empty.
    element->setValue("ignored");
    EXPECT_EQ(element->getValue(), "");
    EXPECT_EQ(element->getAttribute("missing"), "");
    EXPECT_FALSE(element->hasAttribute("missing"));
}

TEST(XMLNodeTest, AddChildMovesTheChildFromItsFormerParent)
{
    PlainDocument document;
    XMLElementRefPtr first = document.createElement("first");
    XMLElementRefPtr second = document.createElement("second");
    {
        // The inner scope drops this local reference, so that afterwards the parent's list alone
        // keeps the child alive.
        XMLElementRefPtr child = document.createElement("child");
        first->addChild(child);
    }
    XMLNodeRefPtr child = first->getChildren().front();
    second->addChild(child);

    EXPECT_TRUE(first->getChildren().empty());
    ASSERT_EQ(second->getChildren().size(), 1u);
    EXPECT_EQ(child->getParent(), second.get());
    // The two references are the local pointer and the list of second. A third would mean that
    // first still held the child.
    EXPECT_EQ(child->getReferenceCount(), 2);
}

TEST(XMLNodeTest, RefusesCycles)
{
    PlainDocument document;
    XMLElementRefPtr parent = document.createElement("parent");
    XMLElementRefPtr child = document.createElement("child");
    parent->addChild(child);

    // Both kinds of loop are tried: a node under itself, and a node under its own descendant. With
    // counted references such a loop would never be freed.
    EXPECT_THROW(parent->addChild(parent), quarn::core::Exception);
    EXPECT_THROW(child->addChild(parent), quarn::core::Exception);
    // The refused calls must leave the existing links as they were.
    EXPECT_EQ(child->getParent(), parent.get());
    EXPECT_EQ(parent->getParent(), nullptr);
}

TEST(XMLNodeTest, ChildForgetsAParentThatIsGoneOrLetItGo)
{
    PlainDocument document;
    XMLElementRefPtr child = document.createElement("child");
    {
        // The parent dies at the end of this scope although its child lives on, so the child's
        // link to it holds no reference and has to be cleared when the parent goes.
        XMLElementRefPtr parent = document.createElement("parent");
        parent->addChild(child);
    }
    EXPECT_EQ(child->getParent(), nullptr);

    XMLElementRefPtr parent = document.createElement("parent");
    parent->addChild(child);
    parent->removeChildren();
    EXPECT_EQ(child->getParent(), nullptr);
    EXPECT_TRUE(parent->getChildren().empty());
}

TEST(XMLNodeTest, FindElementSearchesDepthFirstInDocumentOrder)
{
    PlainDocument document;
    XMLElementRefPtr root = document.createElement("root");
    XMLElementRefPtr a = document.createElement("a");
    XMLElementRefPtr deep = document.createElement("x");
    deep->setText("deep");
    XMLElementRefPtr late = document.createElement("x");
    late->setText("late");
    // The tree is root(a(x "deep"), x "late"). A search level by level would meet "late" first;
    // depth first goes down through a and returns "deep".
    a->addChild(deep);
    root->addChild(a);
    root->addChild(late);
    document.addChild(root);

    ASSERT_TRUE(document.findElement("x"));
    EXPECT_EQ(document.findElement("x")->getText(), "deep");
    EXPECT_EQ(document.findElement("root").get(), root.get());
    EXPECT_FALSE(document.findElement("missing"));
    EXPECT_EQ(document.getRootElement().get(), root.get());
}
