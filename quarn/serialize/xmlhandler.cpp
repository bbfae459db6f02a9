#include "quarn/serialize/xmlhandler.h"

#include "quarn/serialize/xmldocuments.h"

namespace quarn::io {

namespace {

const XMLElement* firstChildElement(const XMLNode& node)
{
    if (node.getChildren().empty())
        return nullptr;
    return dynamic_cast<const XMLElement*>(node.getChildren().front().get());
}

} // namespace

bool XMLHandler::acceptDocument(const XMLDocument& document)
{
    return firstChildElement(document) != nullptr;
}

void XMLHandler::parse(std::istream& in)
{
    XMLDocumentRefPtr document = quarn::serialize::createXMLDocument();
    document->removeChildren();
    if (!document->parse(in))
        throw InvalidDocumentException(document->getName());
    const XMLElement* root = firstChildElement(*document);
    if (!acceptDocument(*document) || !root)
        throw InvalidDocumentException(document->getName());
    beginDocument();
    dispatch(*root, m_handlers);
    endDocument();
}

// Elements without a handler are walked through with the map they were looked
// up in, so handlers of deeper elements are still reached.
void XMLHandler::dispatch(const XMLElement& element, ElementHandler::Handlers& handlers)
{
    ElementHandler* handler = nullptr;
    auto found = handlers.find(element.getName());
    if (found != handlers.end())
        handler = found->second.get();
    ElementHandler::Handlers& childHandlers = handler ? handler->getHandlers() : handlers;
    if (handler) {
        handler->beginElement();
        handler->handleElement(element);
    }
    for (const XMLNodeRefPtr& child : element.getChildren())
        if (const auto* childElement = dynamic_cast<const XMLElement*>(child.get()))
            dispatch(*childElement, childHandlers);
    if (handler)
        handler->endElement();
}

} // namespace quarn::io
