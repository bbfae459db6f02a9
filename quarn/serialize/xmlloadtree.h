#pragma once

#include <cstdint>
#include <istream>
#include <string>
#include <vector>

#include "quarn/core/refptr.h"
#include "quarn/serialize/hugepageallocator.h"
#include "quarn/serialize/memorywindow.h"

class TiXmlElement;

namespace quarn::tinyxml {
class TinyXmlTree;
}

namespace quarn::serialize {

// The elements of an XML serialization file as the load token reads them:
// names, attributes in document order, the text of a leading text child, and
// child elements. Files in the form a save writes are parsed here in place,
// in one buffer; any other input (comments, other declarations, unusual
// blanks or entities, anything malformed) is parsed by TinyXML, whose tree is
// copied in, so what is read and every parser error stay TinyXML's.
class XMLLoadTree
{
public:
    XMLLoadTree();
    ~XMLLoadTree();
    XMLLoadTree(const XMLLoadTree&) = delete;
    XMLLoadTree& operator=(const XMLLoadTree&) = delete;

    struct Attribute
    {
        const char* name;
        const char* value;
    };

    struct Element
    {
        const char* name = "";
        // The first child's text when that child is text, else empty.
        const char* text = "";
        std::uint32_t firstAttribute = 0;
        std::uint32_t attributeCount = 0;
        std::int32_t firstChild = -1;
        std::int32_t nextSibling = -1;
    };

    // Reads the rest of the stream. Malformed input throws TinyXML's
    // quarn::io::ContentException "TinyXml parser error: ...".
    void parse(std::istream& in);
    // True when the last parse was read in place, not through TinyXML.
    bool readInPlace() const { return m_inPlace; }

    // The first top-level element; null when there is none.
    const Element* root() const { return m_elements.empty() ? nullptr : &m_elements.front(); }
    const Element* firstChild(const Element& element) const { return at(element.firstChild); }
    const Element* nextSibling(const Element& element) const { return at(element.nextSibling); }
    // The attribute's text; null when the element has none of that name.
    const char* attribute(const Element& element, const char* name) const;
    const Attribute* attributes(const Element& element) const { return m_attributes.data() + element.firstAttribute; }
    std::size_t elementCount() const { return m_elements.size(); }

private:
    const Element* at(std::int32_t index) const { return index < 0 ? nullptr : &m_elements[std::size_t(index)]; }
    bool readOwnCopy(std::streambuf& source, std::streampos start);
    bool parseInPlace(char* text, const char* end);
    std::int32_t copyTinyXml(const TiXmlElement& element);

    // The text parsed in place, with zeros after it.
    WindowBytes m_buffer;
    std::size_t m_bufferSize = 0;
    // Holds the texts of a file TinyXML read.
    quarn::core::RefPtr<quarn::tinyxml::TinyXmlTree> m_tinyXml;
    std::vector<Element, HugePageAllocator<Element>> m_elements;
    std::vector<Attribute, HugePageAllocator<Attribute>> m_attributes;
    bool m_inPlace = false;
};

} // namespace quarn::serialize
