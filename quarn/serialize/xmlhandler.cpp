/*
 * Parses a stream into an XML document and walks its elements, calling handlers stored by element
 * name. parse checks the document, calls beginDocument, visits the tree from the root element and
 * finishes with endDocument. visit carries the current handler down the tree: an element found in
 * that handler's table is visited with its own handler, and the others are walked through without
 * calls.
 */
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

XMLHandler::ElementHandler::InvalidElementException::InvalidElementException(const XMLElement& element)
    : std::runtime_error("Invalid XML element '" + element.getName() + "'!")
{
}

XMLHandler::ElementHandler::InvalidElementException::InvalidElementException(const XMLElement& element,
                                                                             const std::string& reason)
    : std::runtime_error("Invalid XML element '" + element.getName() + "': " + reason)
{
}

std::string XMLHandler::ElementHandler::getRequiredAttribute(const XMLElement& element, const std::string& name) const
{
    const XMLElement::Attributes& attributes = element.getAttributes();
    auto found = attributes.find(name);
    if (found == attributes.end())
        throw InvalidElementException(element, "Required attribute '" + name + "' missing!");
    return found->second;
}

XMLElementRefPtr XMLHandler::ElementHandler::getRequiredChild(const XMLElement& element, const std::string& name) const
{
    XMLElementRefPtr child = element.findElement(name);
    if (!child)
        throw InvalidElementException(element, "Required child element '" + name + "' missing!");
    return child;
}

void XMLHandler::ElementHandler::storeHandler(ElementHandler* handler, const std::string& name)
{
    std::shared_ptr<ElementHandler>& slot = m_handlers[name];
    // The slot owns its handler. Storing the same one again under its name must do nothing, since
    // a reset would delete the object and keep its pointer.
    if (slot.get() != handler)
        slot.reset(handler);
}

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
    // The root is tested as well because it is dereferenced below, whatever acceptDocument
    // answers.
    if (!acceptDocument(*document) || !root)
        throw InvalidDocumentException(document->getName());
    beginDocument();
    ElementHandler::Handlers& handlers = m_root.getHandlers();
    auto found = handlers.find(root->getName());
    if (found != handlers.end())
        visit(*root, *found->second, true);
    else
        visit(*root, m_root, false);
    // Reached only when the walk ends without an exception, so a throwing handler leaves
    // beginDocument without its counterpart.
    endDocument();
}

// A passive visit walks the element's children with the handler it was
// looked up with, so handlers of deeper elements are still reached.
void XMLHandler::visit(const XMLElement& element, ElementHandler& handler, bool active)
{
    // Children are visited between handleElement and endElement, so a handler can gather what they
    // deliver and finish it in endElement.
    if (active) {
        handler.beginElement();
        handler.handleElement(element);
    }
    ElementHandler::Handlers& handlers = handler.getHandlers();
    for (const XMLNodeRefPtr& child : element.getChildren()) {
        const auto* childElement = dynamic_cast<const XMLElement*>(child.get());
        if (!childElement)
            continue;
        // Names are looked up in the current handler's table alone. If the root table knows "a"
        // and an unknown "x" holds an "a" with a "b" inside, "x" is passed through, "a" is
        // handled, and "b" is sought among the handlers of "a", not of the root.
        auto found = handlers.empty() ? handlers.end() : handlers.find(childElement->getName());
        if (found != handlers.end())
            visit(*childElement, *found->second, true);
        else
            visit(*childElement, handler, false);
    }
    if (active)
        handler.endElement();
}

} // namespace quarn::io
