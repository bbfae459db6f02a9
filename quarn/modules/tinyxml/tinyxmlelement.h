#pragma once

#include <string>

#include "quarn/io/xmlelement.h"
#include "quarn/modules/tinyxml/tinyxmltree.h"

class TiXmlElement;

namespace quarn::tinyxml {

class TinyXmlElement;
using TinyXmlElementRefPtr = quarn::core::RefPtr<TinyXmlElement>;

// An engine element whose tag name and text live in a TinyXML element. A
// wrapper over a parsed element holds the parsed tree; a wrapper made by
// createElement owns its TinyXML element instead.
class TinyXmlElement : public quarn::io::XMLElement
{
public:
    TinyXmlElement(const TinyXmlTreeRefPtr& tree, TiXmlElement* element, bool ownsElement);
    ~TinyXmlElement() override;

    void setName(const std::string& name) override;
    std::string getName() const override;

    // The first child's text when that child is a text node, else empty.
    std::string getText() const override;
    // Replaces the first child's text; appends a text child when there is no
    // child; does nothing when the first child is not text.
    void setText(const std::string& text) override;

    // Copies the TinyXML element's attributes and mirrors its child elements.
    void readTinyXml();

private:
    TinyXmlTreeRefPtr m_tree;
    TiXmlElement* m_element;
    bool m_ownsElement;
};

} // namespace quarn::tinyxml
