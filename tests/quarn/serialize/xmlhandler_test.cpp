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
    std::vector<std::string>& m_events;
};

class RefusingHandler : public XMLHandler
{
protected:
    bool acceptsDocument(const quarn::io::XMLDocument&) override { return false; }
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
        EXPECT_STREQ("Invalid XML document '#document'!", error.what());
    }

    EXPECT_THROW(parse(handler, "this is not <xml"), quarn::io::ContentException);
}

} // namespace
