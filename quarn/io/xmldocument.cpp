/*
 * Writes a document around its root element, which is looked up among the children on each call.
 */
#include "quarn/io/xmldocument.h"

namespace quarn::io {

void XMLDocument::setName(const std::string&) {}

std::string XMLDocument::getName() const
{
    return "#document";
}

void XMLDocument::write(std::ostream& out, const std::string&) const
{
    out << "<?xml version=\"1.0\" standalone=\"yes\"?>\n";
    const std::string type = getValue();
    if (!type.empty())
        out << "<!DOCTYPE " << type << ">\n";
    if (XMLElementRefPtr root = getRootElement())
        root->write(out, std::string());
    out.flush();
}

XMLElementRefPtr XMLDocument::getRootElement() const
{
    if (getChildren().empty())
        return nullptr;
    // The cast gives null when the first child is not an element; write then puts out no root.
    return XMLElementRefPtr(dynamic_cast<XMLElement*>(getChildren().front().get()));
}

} // namespace quarn::io
