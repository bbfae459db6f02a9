/*
 * Parses XML into a shared TinyXML tree and mirrors its top-level elements as engine children,
 * each of which reads its own subtree.
 */
#include "quarn/modules/tinyxml/tinyxmldocument.h"

#include <tinyxml.h>

#include "quarn/modules/tinyxml/tinyxmlelement.h"

namespace quarn::tinyxml {

TinyXmlDocument::TinyXmlDocument() : m_document(new TinyXmlTree) {}

TinyXmlDocument::~TinyXmlDocument()
{
    // The tree goes first; the children release their share of it after this body.
    m_document = nullptr;
}

void TinyXmlDocument::setValue(const std::string& value)
{
    m_document->document().SetValue(value);
}

std::string TinyXmlDocument::getValue() const
{
    return m_document->document().ValueStr();
}

quarn::io::XMLElementRefPtr TinyXmlDocument::createElement(const std::string& name)
{
    // The new element belongs to no tree, so the wrapper gets a null tree and the duty to delete
    // it.
    return quarn::io::XMLElementRefPtr(new TinyXmlElement(nullptr, new TiXmlElement(name), true));
}

bool TinyXmlDocument::load(std::istream& in)
{
    // Malformed input throws here, before m_document changes, so the previous tree stays in place.
    // The document's value carries over to the new tree.
    TinyXmlTreeRefPtr tree = TinyXmlTree::parse(in, getValue());
    TiXmlDocument& parsed = tree->document();
    m_document = tree;
    for (TiXmlElement* element = parsed.FirstChildElement(); element; element = element->NextSiblingElement()) {
        TinyXmlElementRefPtr wrapper(new TinyXmlElement(tree, element, false));
        addChild(wrapper);
        wrapper->readTinyXml();
    }
    return true;
}

} // namespace quarn::tinyxml
