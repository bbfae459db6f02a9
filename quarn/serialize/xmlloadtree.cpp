#include "quarn/serialize/xmlloadtree.h"

#include <algorithm>
#include <cstring>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>

#include "quarn/modules/tinyxml/tinyxmltree.h"

namespace quarn::serialize {

namespace {

// The declaration a save writes; any other is left to TinyXML.
constexpr std::string_view DECLARATION = "<?xml version=\"1.0\" standalone=\"yes\"?>";
constexpr std::string_view CDATA_START = "<![CDATA[";
// The zeros after a text read here: the in-place parse stops at the first,
// TinyXML may step up to three bytes past the end of the text.
constexpr std::size_t END_ZEROS = 8;

// TinyXML's blanks among ASCII characters.
bool isBlank(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

bool isNameStart(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}

bool isNameChar(char c)
{
    return isNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.' || c == ':';
}

// Printable ASCII: any other byte (controls, UTF-8) is left to TinyXML.
bool isPlain(char c)
{
    return c >= 0x20 && c < 0x7f;
}

char* skipBlanks(char* at)
{
    while (isBlank(*at))
        ++at;
    return at;
}

// Decodes the named entity at `at` into `out`; false for any other.
bool decodeEntity(char*& at, char*& out)
{
    static constexpr std::pair<std::string_view, char> ENTITIES[] = {
        {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''}};
    for (const auto& [entity, character] : ENTITIES)
        if (std::strncmp(at, entity.data(), entity.size()) == 0) {
            *out++ = character;
            at += entity.size();
            return true;
        }
    return false;
}

} // namespace

XMLLoadTree::XMLLoadTree() = default;

XMLLoadTree::~XMLLoadTree() = default;

void XMLLoadTree::parse(std::istream& in)
{
    m_elements.clear();
    m_attributes.clear();
    m_tinyXml = nullptr;
    // The in-place parse overwrites the text; TinyXML, should the text be
    // more than a save writes, needs it as read. A stream that can go back
    // is read again for it, any other is kept as read.
    std::streambuf* source = in.rdbuf();
    const std::streampos start =
        source ? source->pubseekoff(0, std::ios::cur, std::ios::in) : std::streampos(std::streamoff(-1));
    const bool rereadable = start != std::streampos(std::streamoff(-1));
    std::string text;
    const bool copied = rereadable && readOwnCopy(*source, start);
    if (!copied) {
        text = quarn::tinyxml::TinyXmlTree::readText(in);
        m_buffer.reset();
        m_buffer = allocateWindowBytes(text.size());
        std::memcpy(m_buffer.get(), text.data(), text.size());
        m_bufferSize = text.size();
    }
    char* const begin = m_buffer.get();
    const std::size_t length = std::strlen(begin);
    // Every element and attribute is announced by a '<' or a '=': room for
    // them all spares the copies of growing.
    m_elements.reserve(static_cast<std::size_t>(std::count(begin, begin + length, '<')));
    m_attributes.reserve(static_cast<std::size_t>(std::count(begin, begin + length, '=')));
    // Texts are condensed here as TinyXML condenses them by default.
    m_inPlace = TiXmlBase::IsWhiteSpaceCondensed() && length + 1 < m_bufferSize && parseInPlace(begin, begin + length);
    if (m_inPlace)
        return;
    m_buffer.reset();
    m_bufferSize = 0;
    m_elements.clear();
    m_elements.shrink_to_fit();
    m_attributes.clear();
    m_attributes.shrink_to_fit();
    if (copied) {
        source->pubseekpos(start, std::ios::in);
        text = quarn::tinyxml::TinyXmlTree::readText(in);
    }
    m_tinyXml = quarn::tinyxml::TinyXmlTree::parseText(text);
    if (const TiXmlElement* root = m_tinyXml->document().FirstChildElement())
        copyTinyXml(*root);
}

// Reads the rest of a stream that can go back into a buffer of its own, in
// one piece, with the zeros after it that TinyXML's reading leaves too, and
// without zero-filling what is then overwritten; a string stream's text is
// copied straight out of the stream. The stream is left at its end, as a
// read to the end leaves it; false, with the stream back at `start`, when
// the stream does not hold the bytes its end promises.
bool XMLLoadTree::readOwnCopy(std::streambuf& source, std::streampos start)
{
    const std::streampos end = source.pubseekoff(0, std::ios::end, std::ios::in);
    if (end == std::streampos(std::streamoff(-1)) || end < start) {
        source.pubseekpos(start, std::ios::in);
        return false;
    }
    const auto size = static_cast<std::size_t>(end - start);
    m_buffer.reset();
    m_buffer = allocateWindowBytes(size + END_ZEROS);
    m_bufferSize = size + END_ZEROS;
    bool whole = false;
    if (auto* strings = dynamic_cast<std::stringbuf*>(&source)) {
        const std::string_view all = strings->view();
        const auto offset = static_cast<std::size_t>(std::streamoff(start));
        whole = offset <= all.size() && all.size() - offset == size;
        if (whole)
            std::memcpy(m_buffer.get(), all.data() + offset, size);
    } else {
        source.pubseekpos(start, std::ios::in);
        whole = source.sgetn(m_buffer.get(), std::streamsize(size)) == std::streamsize(size) &&
                std::char_traits<char>::eq_int_type(source.sgetc(), std::char_traits<char>::eof());
    }
    if (!whole) {
        m_buffer.reset();
        m_bufferSize = 0;
        source.pubseekpos(start, std::ios::in);
        return false;
    }
    std::memset(m_buffer.get() + size, 0, END_ZEROS);
    return true;
}

const char* XMLLoadTree::attribute(const Element& element, const char* name) const
{
    const Attribute* list = attributes(element);
    for (std::uint32_t i = 0; i < element.attributeCount; ++i)
        if (std::strcmp(list[i].name, name) == 0)
            return list[i].value;
    return nullptr;
}

// Reads the subset of XML a save writes, writing the terminators of names
// and texts into the buffer and decoding entities and blanks where they
// stand. Texts are condensed the way TinyXML does it: leading and trailing
// blanks dropped, inner runs made one space. Anything outside the subset
// answers false.
bool XMLLoadTree::parseInPlace(char* at, const char* end)
{
    at = skipBlanks(at);
    if (std::strncmp(at, DECLARATION.data(), DECLARATION.size()) == 0)
        at = skipBlanks(at + DECLARATION.size());
    if (*at != '<' || !isNameStart(at[1]))
        return false;

    struct Open
    {
        std::int32_t element;
        std::int32_t lastChild;
        // A child of any kind came first: only a leading text is the text.
        bool hasChild;
    };
    std::vector<Open> open;
    // A text ends where markup starts, and its terminator may stand on that
    // '<': then `at` points at a '<' that reads as zero.
    bool overwritten = false;
    for (;;) {
        // Here stands '<' and the name of a new element.
        const auto index = static_cast<std::int32_t>(m_elements.size());
        if (!open.empty()) {
            Open& parent = open.back();
            if (parent.lastChild < 0)
                m_elements[std::size_t(parent.element)].firstChild = index;
            else
                m_elements[std::size_t(parent.lastChild)].nextSibling = index;
            parent.lastChild = index;
            parent.hasChild = true;
        }
        Element element;
        element.name = ++at;
        while (isNameChar(*at))
            ++at;
        char* nameEnd = at;
        element.firstAttribute = static_cast<std::uint32_t>(m_attributes.size());
        bool spaced = false;
        bool empty = false;
        for (;;) {
            if (isBlank(*at)) {
                at = skipBlanks(at);
                spaced = true;
                continue;
            }
            if (*at == '/') {
                if (at[1] != '>')
                    return false;
                at += 2;
                empty = true;
                break;
            }
            if (*at == '>') {
                ++at;
                break;
            }
            if (!spaced || !isNameStart(*at))
                return false;
            char* name = at;
            while (isNameChar(*at))
                ++at;
            if (at[0] != '=' || at[1] != '"')
                return false;
            *at = '\0';
            at += 2;
            char* value = at;
            char* out = at;
            while (*at != '"') {
                if (*at == '&') {
                    if (!decodeEntity(at, out))
                        return false;
                } else if (!isPlain(*at) || *at == '<') {
                    return false;
                } else {
                    *out++ = *at++;
                }
            }
            ++at;
            *out = '\0';
            for (std::uint32_t i = element.firstAttribute; i < m_attributes.size(); ++i)
                if (std::strcmp(m_attributes[i].name, name) == 0)
                    return false;
            m_attributes.push_back({name, value});
            spaced = false;
        }
        *nameEnd = '\0';
        element.attributeCount = static_cast<std::uint32_t>(m_attributes.size()) - element.firstAttribute;
        m_elements.push_back(element);
        if (!empty)
            open.push_back({index, -1, false});

        // The content of the open elements, up to the next start tag.
        bool started = false;
        while (!open.empty() && !started) {
            Open& current = open.back();
            Element& owner = m_elements[std::size_t(current.element)];
            if (!overwritten)
                at = skipBlanks(at);
            const char here = overwritten ? '<' : *at;
            overwritten = false;
            if (here != '<') {
                if (here == '\0')
                    return false;
                // A text child, condensed in place.
                char* text = at;
                char* out = at;
                bool blank = false;
                while (*at != '<') {
                    if (isBlank(*at)) {
                        blank = true;
                        ++at;
                        continue;
                    }
                    if (blank)
                        *out++ = ' ';
                    blank = false;
                    if (*at == '&') {
                        if (!decodeEntity(at, out))
                            return false;
                    } else if (!isPlain(*at)) {
                        return false;
                    } else {
                        *out++ = *at++;
                    }
                }
                overwritten = out == at;
                *out = '\0';
                if (!current.hasChild)
                    owner.text = text;
                current.hasChild = true;
                continue;
            }
            if (at[1] == '/') {
                const std::size_t nameLength = std::strlen(owner.name);
                if (std::strncmp(at + 2, owner.name, nameLength) != 0 || at[2 + nameLength] != '>')
                    return false;
                at += 3 + nameLength;
                open.pop_back();
                continue;
            }
            if (std::strncmp(at + 1, CDATA_START.data() + 1, CDATA_START.size() - 1) == 0) {
                char* text = at + CDATA_START.size();
                char* close = std::strstr(text, "]]>");
                if (!close)
                    return false;
                *close = '\0';
                at = close + 3;
                if (!current.hasChild)
                    owner.text = text;
                current.hasChild = true;
                continue;
            }
            if (!isNameStart(at[1]))
                return false;
            started = true;
        }
        if (open.empty())
            break;
    }
    at = skipBlanks(at);
    return at == end;
}

std::int32_t XMLLoadTree::copyTinyXml(const TiXmlElement& source)
{
    const auto index = static_cast<std::int32_t>(m_elements.size());
    Element element;
    element.name = source.Value();
    const TiXmlNode* first = source.FirstChild();
    if (first && first->ToText())
        element.text = first->Value();
    element.firstAttribute = static_cast<std::uint32_t>(m_attributes.size());
    for (const TiXmlAttribute* attribute = source.FirstAttribute(); attribute; attribute = attribute->Next())
        m_attributes.push_back({attribute->Name(), attribute->Value()});
    element.attributeCount = static_cast<std::uint32_t>(m_attributes.size()) - element.firstAttribute;
    m_elements.push_back(element);
    std::int32_t last = -1;
    for (const TiXmlElement* child = source.FirstChildElement(); child; child = child->NextSiblingElement()) {
        const std::int32_t made = copyTinyXml(*child);
        if (last < 0)
            m_elements[std::size_t(index)].firstChild = made;
        else
            m_elements[std::size_t(last)].nextSibling = made;
        last = made;
    }
    return index;
}

} // namespace quarn::serialize
