#pragma once

#include <map>
#include <string>

#include "quarn/io/xmlnode.h"

namespace quarn::io {

// An XML element: a node with attributes ordered by name and a text. Where
// the name and the text live is up to the implementation of the document.
class XMLElement : public XMLNode
{
public:
    using Attributes = std::map<std::string, std::string>;

    void setAttribute(const std::string& name, const std::string& value);
    // Empty when the element has no attribute of that name.
    std::string getAttribute(const std::string& name) const;
    bool hasAttribute(const std::string& name) const;
    const Attributes& getAttributes() const { return m_attributes; }

    virtual std::string getText() const = 0;
    virtual void setText(const std::string& text) = 0;

    // An element has no value.
    void setValue(const std::string& value) override;
    std::string getValue() const override;

    // Writes the element with its attributes and either its text or its children.
    void write(std::ostream& out, const std::string& indent) const override;

private:
    Attributes m_attributes;
};

} // namespace quarn::io
