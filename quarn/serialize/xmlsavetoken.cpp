#include "quarn/serialize/xmlsavetoken.h"

#include <cstring>
#include <limits>
#include <type_traits>

#include "quarn/reflect/type.h"
#include "quarn/reflect/valuewriter.h"
#include "quarn/reflect/typeof.h"
#include "quarn/serialize/xmldocuments.h"

namespace quarn::serialize {

using quarn::reflect::Value;

namespace {

bool foldsBlanks(const std::string& text)
{
    if (text.empty())
        return false;
    if (std::isspace(static_cast<unsigned char>(text.front())) || std::isspace(static_cast<unsigned char>(text.back())))
        return true;
    return text.find_first_of("\t\r\n") != std::string::npos || text.find("  ") != std::string::npos;
}

std::string escaped(const std::string& text)
{
    std::string result;
    for (char c : text) {
        switch (c) {
        case '&': result += "&amp;"; break;
        case '<': result += "&lt;"; break;
        case '>': result += "&gt;"; break;
        case '"': result += "&quot;"; break;
        case '\'': result += "&apos;"; break;
        default: result += c;
        }
    }
    return result;
}

template <class T>
void writeNumbers(std::ostream& out, const unsigned char* data, unsigned count, std::size_t stride,
                  std::size_t offset, unsigned values)
{
    for (unsigned element = 0; element < count; ++element)
        for (unsigned i = 0; i < values; ++i) {
            T value;
            std::memcpy(&value, data + element * stride + offset + i * sizeof(T), sizeof(T));
            if constexpr (sizeof(T) == 1)
                out << static_cast<int>(value) << ' ';
            else
                out << value << ' ';
        }
}

// Character references pass every parser unchanged, where raw blanks may be
// folded and a carriage return becomes a line feed even inside CDATA.
std::string escapedWithBlanks(const std::string& text)
{
    std::string result;
    for (char c : text) {
        switch (c) {
        case ' ': result += "&#32;"; break;
        case '\t': result += "&#9;"; break;
        case '\n': result += "&#10;"; break;
        case '\r': result += "&#13;"; break;
        default: result += escaped(std::string(1, c));
        }
    }
    return result;
}

} // namespace

std::string xmlText(const std::string& text, bool markup)
{
    // A CDATA section cannot hold its own end marker or keep a carriage return.
    if (text.find("]]>") != std::string::npos || text.find('\r') != std::string::npos)
        return foldsBlanks(text) ? escapedWithBlanks(text) : escaped(text);
    if (markup || foldsBlanks(text))
        return "<![CDATA[" + text + "]]>";
    return text;
}

void XMLSaveToken::separate()
{
    if (m_text.tellp() > 0)
        m_text << ' ';
}

void XMLSaveToken::write(std::ostream&, const Value& value)
{
    separate();
    // Enough digits that the text reads back as the same number.
    const quarn::reflect::Type* type = value.effectiveType();
    std::ostringstream text;
    if (type == quarn::reflect::typeOf<float>())
        text.precision(std::numeric_limits<float>::max_digits10);
    else if (type == quarn::reflect::typeOf<double>() || type == quarn::reflect::typeOf<long double>())
        text.precision(std::numeric_limits<double>::max_digits10);
    value.getWriter()->write(text, value);
    const std::string written = text.str();
    m_text << written;
    if (written.find_first_of("\"&'<>") != std::string::npos || foldsBlanks(written))
        m_cdata = true;
}

void XMLSaveToken::writePOD(std::ostream&, const void* data, unsigned count, const PODLayout& layout)
{
    separate();
    const auto* bytes = static_cast<const unsigned char*>(data);
    const std::size_t stride = getPODSize(layout);
    forEachPODComponent(layout, [&]<class T>(std::size_t offset, unsigned values) {
        const std::streamsize precision = m_text.precision();
        // Enough digits that every float and double reads back the same.
        if constexpr (std::is_floating_point_v<T>)
            m_text.precision(std::numeric_limits<T>::max_digits10);
        writeNumbers<T>(m_text, bytes, count, stride, offset, values);
        m_text.precision(precision);
    });
}

void XMLSaveToken::openChunkImpl(std::ostream&, const Chunk& chunk)
{
    if (!m_document)
        m_document = createXMLDocument();
    quarn::io::XMLElementRefPtr element = m_document->createElement(chunk.name);
    if (m_current)
        m_current->addChild(element);
    else
        m_document->addChild(element);
    m_current = element.get();
}

void XMLSaveToken::closeChunk(std::ostream& out, const Chunk& chunk)
{
    if (!m_current)
        QUARN_THROW(quarn::core::Exception, "Chunk '" + std::string(chunk.name) + "' closed but never opened!");
    const std::string text = m_text.str();
    if (!text.empty())
        m_current->setText(xmlText(text, m_cdata));
    m_text.str(std::string());
    m_cdata = false;
    for (const Chunk::Attribute& attribute : chunk.attributes)
        m_current->setAttribute(attribute.name, attribute.stringValue());
    m_current = dynamic_cast<quarn::io::XMLElement*>(m_current->getParent());
    if (!m_current) {
        m_document->write(out);
        out.flush();
    }
}

} // namespace quarn::serialize
