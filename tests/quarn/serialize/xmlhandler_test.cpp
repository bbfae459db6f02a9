/*
 * Feeds short XML texts through XMLHandler and checks which element handlers run, in what order
 * and for which elements. Handlers form a tree: the handler object holds the entries for the top
 * of the document, and each element handler has its own map for what lies inside its element. The
 * tests either fill those maps directly or go through addHandler, then parse a text and compare
 * what the handlers recorded. Refused documents, handler ownership and the lookups of required
 * attributes and children are covered as well.
 */
#include "quarn/serialize/xmlhandler.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "quarn/io/binaryioexception.h"

namespace {

using quarn::io::XMLElement;
using quarn::io::XMLHandler;

// Records every call as "begin name", "handle name=<attribute id>" and "end name".
class RecordingHandler : public XMLHandler::ElementHandler
{
public:
    // The list is held by reference, so it must outlive the handler.
    RecordingHandler(std::string name, std::vector<std::string>& events) : m_name(std::move(name)), m_events(events)
    {
    }
    void beginElement() override { m_events.push_back("begin " + m_name); }
    void handleElement(const XMLElement& element) override
    {
        m_events.push_back("handle " + m_name + "=" + element.getAttribute("id"));
    }
    void endElement() override { m_events.push_back("end " + m_name); }

private:
    std::string m_name;
    // Shared by several handlers, so that one list shows the order of calls across all of them.
    std::vector<std::string>& m_events;
};

class RefusingHandler : public XMLHandler
{
protected:
    bool acceptDocument(const quarn::io::XMLDocument&) override { return false; }
};

void parse(XMLHandler& handler, const std::string& text)
{
    std::istringstream in(text);
    handler.parse(in);
}

TEST(XMLHandler, DispatchesNestedHandlersAndWalksThroughUnhandledElements)
{
    std::vector<std::string> events;
    XMLHandler handler;
    auto scene = std::make_shared<RecordingHandler>("scene", events);
    auto node = std::make_shared<RecordingHandler>("node", events);
    handler.getHandlers()["scene"] = scene;
    scene->getHandlers()["node"] = node;

    // "group" has no handler: its children are looked up in the scene's map.
    // A "node" inside a "node" is looked up in the node's own (empty) map.
    parse(handler, "<?xml version=\"1.0\"?>\n<scene id=\"s\"><group><node id=\"a\"><node id=\"inner\"/></node>"
                   "</group><node id=\"b\"/></scene>");

    // An element is handled before its children and ended after them: "node a" and "node b" both
    // fall between "handle scene=s" and "end scene". The inner node leaves no entry, while "node
    // a" is reported although it sits inside "group".
    const std::vector<std::string> expected = {"begin scene", "handle scene=s", "begin node", "handle node=a",
                                               "end node",    "begin node",     "handle node=b", "end node",
                                               "end scene"};
    EXPECT_EQ(expected, events);
}

TEST(XMLHandler, RefusedDocuments)
{
    XMLHandler handler;
    try {
        parse(handler, "<?xml version=\"1.0\"?>\n");
        // FAIL returns from the test, so the checks below would not run after it.
        FAIL() << "a document without root element was accepted";
    } catch (const quarn::io::ContentException&) {
        // The parser itself may refuse an empty document.
    } catch (const XMLHandler::InvalidDocumentException& error) {
        EXPECT_STREQ("Invalid XML document '#document'!", error.what());
    }

    RefusingHandler refusing;
    try {
        parse(refusing, "<root/>");
        FAIL() << "the handler's refusal was ignored";
    } catch (const XMLHandler::InvalidDocumentException& error) {
        // The message names the document node, not the root element "root", and is the same text
        // as for a missing root.
        EXPECT_STREQ("Invalid XML document '#document'!", error.what());
    }

    // A syntax error reaches the caller as the parser's own exception, not as
    // InvalidDocumentException.
    EXPECT_THROW(parse(handler, "this is not <xml"), quarn::io::ContentException);
}

// Counts its own destruction.
class CountedHandler : public XMLHandler::ElementHandler
{
public:
    explicit CountedHandler(int& destroyed) : m_destroyed(destroyed) {}
    ~CountedHandler() override { ++m_destroyed; }

private:
    int& m_destroyed;
};

TEST(XMLHandler, AddHandlerOwnsReplacesAndChains)
{
    // Declared outside the block below, because the handlers still write to it while the block is
    // being left.
    int destroyed = 0;
    {
        XMLHandler handler;
        XMLHandler::ElementHandler* root = &handler.getRootHandler();
        auto* first = XMLHandler::ElementHandler::addHandler(new CountedHandler(destroyed), root, "a");
        // Adding a handler again in its own place must hand it back alive; treating this as a
        // replacement would destroy the very object being added.
        EXPECT_EQ(first, XMLHandler::ElementHandler::addHandler(first, root, "a"));
        EXPECT_EQ(0, destroyed);
        // Replacing destroys the earlier handler with its whole subtree.
        XMLHandler::ElementHandler::addHandler(new CountedHandler(destroyed), first, "b");
        // Two are destroyed here, the old "a" and the "b" below it, so the pointer first must not
        // be used from here on.
        auto* second = XMLHandler::ElementHandler::addHandler(new CountedHandler(destroyed), root, "a");
        EXPECT_EQ(2, destroyed);
        // Chained: a plain handler under "lib", the counted one under "item" in it.
        XMLHandler::ElementHandler::addHandler(
            new CountedHandler(destroyed),
            XMLHandler::ElementHandler::addHandler(new XMLHandler::ElementHandler, second, "lib"), "item");
        // The inner addHandler returned the "lib" handler, which is what made it usable as the
        // parent of "item".
        EXPECT_EQ(1u, second->getHandlers().at("lib")->getHandlers().count("item"));
    }
    // Two from the replacement, plus the second "a" and the "item" below it. The plain "lib"
    // handler does not count itself.
    EXPECT_EQ(4, destroyed);
}

class Owner
{
public:
    void take(const XMLElement& element) { taken.push_back(element.getAttribute("id")); }
    void look(const XMLElement& element) const { looked.push_back(element.getAttribute("id")); }
    std::vector<std::string> taken;
    // Mutable so that the const method look can still record.
    mutable std::vector<std::string> looked;
};

TEST(XMLHandler, WrappersCallTheirOwnerAndEmptyHandlersHideSubtrees)
{
    // The wrappers keep calling into this object, so it is declared before the handler and
    // destroyed after it.
    Owner owner;
    XMLHandler handler;
    using Handler = XMLHandler::ElementHandler;
    Handler::addHandler(new XMLHandler::HandlerWrapper<Owner>(&owner, &Owner::take), &handler.getRootHandler(), "a");
    // The cast pairs a const owner with a const method, the other form a wrapper accepts.
    Handler::addHandler(new XMLHandler::HandlerWrapper<Owner>(static_cast<const Owner*>(&owner), &Owner::look),
                        &handler.getRootHandler(), "b");
    // A handler with an empty map stops the search: the "a" with id 3 is looked up there and not
    // at the root. Without any handler, as for "x", the search goes on in the outer map and finds
    // "b".
    Handler::addHandler(new Handler, &handler.getRootHandler(), "hidden");
    parse(handler, "<root><a id=\"1\"/><x><b id=\"2\"/></x><hidden><a id=\"3\"/></hidden><a id=\"4\"/></root>");
    EXPECT_EQ((std::vector<std::string>{"1", "4"}), owner.taken);
    EXPECT_EQ((std::vector<std::string>{"2"}), owner.looked);
}

// Keeps the element handed to it for the lookups.
class KeepingHandler : public XMLHandler::ElementHandler
{
public:
    // The lookups run after parse has returned, so the element is held by a ref pointer, which
    // takes it as non-const.
    void handleElement(const XMLElement& element) override { kept = const_cast<XMLElement*>(&element); }
    quarn::io::XMLElementRefPtr kept;
};

TEST(XMLHandler, RequiredAttributesAndChildren)
{
    XMLHandler handler;
    auto* keeping = XMLHandler::ElementHandler::addHandler(new KeepingHandler, &handler.getRootHandler(), "e");
    parse(handler, "<e empty=\"\" full=\"x\"><a><deep id=\"1\"/></a><deep id=\"2\"/></e>");
    ASSERT_TRUE(keeping->kept);
    const XMLElement& e = *keeping->kept;
    // An attribute that is present but empty satisfies the requirement; only a missing one throws.
    EXPECT_EQ("", keeping->getRequiredAttribute(e, "empty"));
    EXPECT_EQ("x", keeping->getRequiredAttribute(e, "full"));
    // Depth first: the nested one comes before the later direct child.
    EXPECT_EQ("1", keeping->getRequiredChild(e, "deep")->getAttribute("id"));
    try {
        keeping->getRequiredAttribute(e, "id");
        FAIL();
    } catch (const XMLHandler::ElementHandler::InvalidElementException& error) {
        EXPECT_STREQ("Invalid XML element 'e': Required attribute 'id' missing!", error.what());
    }
    try {
        keeping->getRequiredChild(e, "color");
        FAIL();
    } catch (const XMLHandler::ElementHandler::InvalidElementException& error) {
        EXPECT_STREQ("Invalid XML element 'e': Required child element 'color' missing!", error.what());
    }
    // Without a detail text the message ends right after the element's name.
    EXPECT_STREQ("Invalid XML element 'e'!", XMLHandler::ElementHandler::InvalidElementException(e).what());
}

} // namespace
