#pragma once

#include <istream>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>

#include "quarn/io/xmldocument.h"
#include "quarn/io/xmlelement.h"

namespace quarn::io {

// Event-style reader: a document is parsed whole and its elements are handed
// to the handlers registered for their names, nested the way the elements
// nest. It lives beside the serializer because it obtains its document from
// the type registry as the XML tokens do.
class XMLHandler
{
public:
    class InvalidDocumentException : public std::runtime_error
    {
    public:
        explicit InvalidDocumentException(const std::string& documentName)
            : std::runtime_error("Invalid XML document '" + documentName + "'!")
        {
        }
    };

    class ElementHandler
    {
    public:
        using Handlers = std::map<std::string, std::shared_ptr<ElementHandler>>;

        virtual ~ElementHandler() = default;
        virtual void beginElement() {}
        virtual void endElement() {}
        virtual void handleElement(const XMLElement&) {}

        // Handlers for the children of an element this handler took.
        Handlers& getHandlers() { return m_handlers; }

    private:
        Handlers m_handlers;
    };

    virtual ~XMLHandler() = default;

    // Parses the stream into a fresh document and dispatches its elements.
    void parse(std::istream& in);

    // Handlers for the root element.
    ElementHandler::Handlers& getHandlers() { return m_handlers; }

protected:
    // By default a document is accepted when its first child is an element.
    virtual bool acceptDocument(const XMLDocument& document);
    virtual void beginDocument() {}
    virtual void endDocument() {}

private:
    void dispatch(const XMLElement& element, ElementHandler::Handlers& handlers);

    ElementHandler::Handlers m_handlers;
};

} // namespace quarn::io
