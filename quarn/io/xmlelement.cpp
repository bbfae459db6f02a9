/*
 * Holds an element's attributes and writes the element with its subtree as indented XML. Name and
 * text come from virtual getters, and children are written through their own write, so the output
 * recurses down the tree.
 */
#include "quarn/io/xmlelement.h"

#include "quarn/io/xmlentity.h"

namespace quarn::io {

namespace {

// Runs of plain characters go out in one write.
void writeAttributeValue(std::ostream& out, const std::string& value)
{
    // Start of the run not yet written. For "a&b" the loop writes "a" and the entity and moves
    // this to 2; the write after the loop then sends "b".
    std::size_t plain = 0;
    for (std::size_t i = 0; i < value.size(); ++i) {
        const char* entity = xmlEntityOf(value[i]);
        if (!entity)
            continue;
        out.write(value.data() + plain, static_cast<std::streamsize>(i - plain));
        out << entity;
        plain = i + 1;
    }
    out.write(value.data() + plain, static_cast<std::streamsize>(value.size() - plain));
}

} // namespace

void XMLElement::setAttribute(const std::string& name, const std::string& value)
{
    // Replaces the value of an attribute that is already there.
    m_attributes[name] = value;
}

std::string XMLElement::getAttribute(const std::string& name) const
{
    auto found = m_attributes.find(name);
    return found == m_attributes.end() ? std::string() : found->second;
}

bool XMLElement::hasAttribute(const std::string& name) const
{
    return m_attributes.count(name) != 0;
}

void XMLElement::setValue(const std::string&) {}

std::string XMLElement::getValue() const
{
    return std::string();
}

void XMLElement::write(std::ostream& out, const std::string& indent) const
{
    const std::string name = getName();
    out << indent << "<" << name;
    for (const auto& [key, value] : m_attributes) {
        out << " " << key << "=\"";
        writeAttributeValue(out, value);
        out << "\"";
    }
    const std::string text = getText();
    // Nothing to enclose, so a single self-closing tag is enough.
    if (text.empty() && getChildren().empty()) {
        out << "/>\n";
        return;
    }
    out << ">";
    if (!text.empty()) {
        // Text and children exclude each other; text wins.
        out << text;
        // Text with line breaks gets its closing tag on a line of its own, while single-line text
        // keeps both tags beside it.
        if (text.find_first_of("\r\n") != std::string::npos)
            out << "\n" << indent;
    } else {
        out << "\n";
        // Each level passes on two more spaces, and the closing tag returns to this element's own
        // indent.
        for (const XMLNodeRefPtr& child : getChildren())
            child->write(out, indent + "  ");
        out << indent;
    }
    out << "</" << name << ">\n";
}

} // namespace quarn::io
