/*
 * Wraps one TinyXML element: name and text are read and written there directly, while attributes
 * and child elements are copied into the engine's element by readTinyXml.
 */
#include "quarn/modules/tinyxml/tinyxmlelement.h"

#include <tinyxml.h>

namespace quarn::tinyxml {

TinyXmlElement::TinyXmlElement(const TinyXmlTreeRefPtr& tree, TiXmlElement* element, bool ownsElement)
    : m_tree(tree), m_element(element), m_ownsElement(ownsElement)
{
}

TinyXmlElement::~TinyXmlElement()
{
    // A parsed element is deleted by its tree; deleting it here too would free it twice.
    if (m_ownsElement)
        delete m_element;
}

void TinyXmlElement::setName(const std::string& name)
{
    m_element->SetValue(name);
}

std::string TinyXmlElement::getName() const
{
    return m_element->ValueStr();
}

std::string TinyXmlElement::getText() const
{
    const TiXmlNode* first = m_element->FirstChild();
    if (first && first->ToText())
        return first->ValueStr();
    return std::string();
}

void TinyXmlElement::setText(const std::string& text)
{
    TiXmlNode* first = m_element->FirstChild();
    // The TinyXML element takes ownership of the new text node.
    if (!first)
        m_element->LinkEndChild(new TiXmlText(text));
    else if (first->ToText())
        first->SetValue(text);
}

void TinyXmlElement::readTinyXml()
{
    for (const TiXmlAttribute* attribute = m_element->FirstAttribute(); attribute;
         attribute = attribute->Next())
        setAttribute(attribute->NameTStr(), attribute->ValueStr());
    for (TiXmlElement* child = m_element->FirstChildElement(); child; child = child->NextSiblingElement()) {
        // Each child shares the tree, which keeps its element alive, and then reads its own
        // children recursively. Text and comment nodes get no wrapper.
        TinyXmlElementRefPtr wrapper(new TinyXmlElement(m_tree, child, false));
        addChild(wrapper);
        wrapper->readTinyXml();
    }
}

} // namespace quarn::tinyxml
