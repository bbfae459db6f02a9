/*
 * Builds the XML of a save in memory; the stream handed to each call gets nothing until the
 * outermost chunk closes. Opening a chunk appends its start tag to m_out without the closing '>',
 * because whether children, text or neither follow is known only later. Writes gather in m_text,
 * and finishElement picks the element's final form from m_text and hasChildren. Positions in m_out
 * are kept as offsets, since the buffer may move as it grows. Calls must nest, and a chunk opened
 * with openPreparedChunk must be closed with closePreparedChunk, as its attributes are not kept
 * for comparison.
 */
#include "quarn/serialize/xmlsavetoken.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <type_traits>

#include "quarn/io/xmlentity.h"
#include "quarn/reflect/type.h"
#include "quarn/reflect/typeof.h"
#include "quarn/reflect/valuewriter.h"

namespace quarn::serialize {

using quarn::reflect::Value;

namespace {

const char PROLOG[] = "<?xml version=\"1.0\" standalone=\"yes\"?>\n";

bool isBlank(char c)
{
    // std::isspace is undefined for negative values other than EOF, which a plain char above 127
    // can have, hence the cast.
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

bool foldsBlanks(const std::string& text)
{
    if (text.empty())
        return false;
    if (isBlank(text.front()) || isBlank(text.back()))
        return true;
    return text.find_first_of("\t\r\n") != std::string::npos || text.find("  ") != std::string::npos;
}

// Runs of plain characters go in with one append.
void appendEscaped(std::string& into, const char* text, std::size_t length)
{
    // Start of the run not yet copied. For "a<b" the loop meets '<' at 1, appends "a" and the
    // entity and sets this to 2; the append after the loop adds "b".
    std::size_t plain = 0;
    for (std::size_t i = 0; i < length; ++i) {
        if (const char* entity = quarn::io::xmlEntityOf(text[i])) {
            into.append(text + plain, i - plain);
            into += entity;
            plain = i + 1;
        }
    }
    into.append(text + plain, length - plain);
}

// Character references pass every parser unchanged, where raw blanks may be
// folded and a carriage return becomes a line feed even inside CDATA.
void appendEscapedWithBlanks(std::string& into, const std::string& text)
{
    for (char c : text) {
        switch (c) {
        case ' ': into += "&#32;"; break;
        case '\t': into += "&#9;"; break;
        case '\n': into += "&#10;"; break;
        case '\r': into += "&#13;"; break;
        default: appendEscaped(into, &c, 1);
        }
    }
}

void appendXmlText(std::string& into, const std::string& text, bool markup)
{
    // A CDATA section cannot hold its own end marker or keep a carriage return.
    if (text.find("]]>") != std::string::npos || text.find('\r') != std::string::npos) {
        // This text goes outside CDATA, so it is escaped whatever markup says. Blanks become
        // references only when a parser would change them: "a]]>b" takes the plain escape, "a]]>b
        // " the one with blanks.
        if (foldsBlanks(text))
            appendEscapedWithBlanks(into, text);
        else
            appendEscaped(into, text.data(), text.size());
    } else if (markup || foldsBlanks(text)) {
        into += "<![CDATA[";
        into += text;
        into += "]]>";
    } else {
        // Nothing is escaped here, so a caller must pass markup as true when the text holds markup
        // characters.
        into += text;
    }
}

// The text a stream with the given precision gives a number; false where
// the fast form might differ from it (infinities and not-a-numbers).
template <class T>
bool appendNumber(std::string& into, T value, int precision)
{
    char digits[64];
    std::to_chars_result result;
    if constexpr (std::is_floating_point_v<T>) {
        if (!std::isfinite(value))
            return false;
        // A stream writes a number in the general form, as printf's "%.*g" does.
        result = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::general, precision);
    } else {
        (void)precision;
        // A byte is written as its number: as a character it could be one
        // that no text file may hold.
        if constexpr (sizeof(T) == 1)
            result = std::to_chars(digits, digits + sizeof digits, static_cast<int>(value));
        else
            result = std::to_chars(digits, digits + sizeof digits, value);
    }
    // Nothing is appended before this point, so after a false result the caller can write the
    // number another way without first removing digits.
    if (result.ec != std::errc())
        return false;
    into.append(digits, static_cast<std::size_t>(result.ptr - digits));
    return true;
}

// The text of a plain number or string as its registered writer gives it,
// without a stream; false for every other value.
bool appendFast(std::string& into, const Value& value, const quarn::reflect::Type* type, bool& markup)
{
    using quarn::reflect::typeOf;
    if (type == typeOf<int>())
        return appendNumber(into, value.getReference<const int>(), 6);
    if (type == typeOf<unsigned int>())
        return appendNumber(into, value.getReference<const unsigned int>(), 6);
    if (type == typeOf<float>())
        return appendNumber(into, value.getReference<const float>(), std::numeric_limits<float>::max_digits10);
    if (type == typeOf<double>())
        return appendNumber(into, value.getReference<const double>(), std::numeric_limits<double>::max_digits10);
    if (type == typeOf<std::string>()) {
        const std::string& text = value.getReference<const std::string>();
        into += text;
        // markup is only raised, never lowered, because earlier values of the same text may have
        // set it.
        if (text.find_first_of("\"&'<>") != std::string::npos || foldsBlanks(text))
            markup = true;
        return true;
    }
    return false;
}

// Every use starts from a fresh stream's state, whatever the last writer left.
void resetStream(std::ostringstream& stream)
{
    static const std::ostringstream pristine;
    // str empties the text, clear drops the error flags, and copyfmt brings back format flags,
    // precision, fill and locale; none of the three does another's part.
    stream.str(std::string());
    stream.clear();
    stream.copyfmt(pristine);
}

template <class T>
void appendNumbers(std::string& into, std::ostringstream& general, const unsigned char* data, unsigned count,
                   std::size_t stride, std::size_t offset, unsigned values)
{
    constexpr int precision = std::is_floating_point_v<T> ? std::numeric_limits<T>::max_digits10 : 6;
    for (unsigned element = 0; element < count; ++element)
        for (unsigned i = 0; i < values; ++i) {
            T value;
            // memcpy reads a T at any byte position, aligned or not. With stride 16, offset 4 and
            // 4-byte values, value 1 of element 2 lies at 32 + 4 + 4 = 40.
            std::memcpy(&value, data + element * stride + offset + i * sizeof(T), sizeof(T));
            if (!appendNumber(into, value, precision)) {
                resetStream(general);
                general.precision(precision);
                general << value;
                into += general.str();
            }
            // The blank follows the last number too, so foldsBlanks reports the finished text and
            // the numbers end up in a CDATA section without m_cdata being set.
            into += ' ';
        }
}

} // namespace

std::string xmlText(const std::string& text, bool markup)
{
    std::string result;
    appendXmlText(result, text, markup);
    return result;
}

void XMLSaveToken::separate()
{
    if (!m_text.empty())
        m_text += ' ';
}

void XMLSaveToken::writeGeneral(const Value& value)
{
    resetStream(m_general);
    // Enough digits that the text reads back as the same number.
    const quarn::reflect::Type* type = value.effectiveType();
    if (type == quarn::reflect::typeOf<float>())
        m_general.precision(std::numeric_limits<float>::max_digits10);
    else if (type == quarn::reflect::typeOf<double>() || type == quarn::reflect::typeOf<long double>())
        m_general.precision(std::numeric_limits<double>::max_digits10);
    value.getWriter()->write(m_general, value);
    const std::string written = m_general.str();
    m_text += written;
    if (written.find_first_of("\"&'<>") != std::string::npos || foldsBlanks(written))
        m_cdata = true;
}

void XMLSaveToken::write(std::ostream&, const Value& value)
{
    separate();
    if (!appendFast(m_text, value, value.effectiveType(), m_cdata))
        writeGeneral(value);
}

void XMLSaveToken::writePOD(std::ostream&, const void* data, unsigned count, const PODLayout& layout)
{
    separate();
    const auto* bytes = static_cast<const unsigned char*>(data);
    const std::size_t stride = getPODSize(layout);
    // Each call covers one component for all elements, so the text is grouped by component: with
    // two components and count 3, the three entries of the first come before the three of the
    // second.
    forEachPODComponent(layout, [&]<class T>(std::size_t offset, unsigned values) {
        appendNumbers<T>(m_text, m_general, bytes, count, stride, offset, values);
    });
}

// Ordered by name; of equal names the last one given counts.
void XMLSaveToken::appendAttributes(std::string& into, const Chunk& chunk)
{
    m_sorted.clear();
    for (const Chunk::Attribute& attribute : chunk.attributes)
        m_sorted.push_back(&attribute);
    // Stability keeps equal names in the order given, so the loop can skip an attribute whose
    // successor has the same name. Given b=1, a=2, b=3, the sorted list is a=2, b=1, b=3 and the
    // output is a="2" b="3".
    std::stable_sort(m_sorted.begin(), m_sorted.end(), [](const Chunk::Attribute* a, const Chunk::Attribute* b) {
        return std::strcmp(a->name, b->name) < 0;
    });
    for (std::size_t i = 0; i < m_sorted.size(); ++i) {
        const Chunk::Attribute& attribute = *m_sorted[i];
        if (i + 1 < m_sorted.size() && std::strcmp(attribute.name, m_sorted[i + 1]->name) == 0)
            continue;
        into += ' ';
        into += attribute.name;
        into += "=\"";
        if (attribute.kind == Chunk::Attribute::KIND_NUMBER)
            appendNumber(into, static_cast<int>(attribute.number), 6);
        else
            appendEscaped(into, attribute.text.data(), attribute.text.size());
        into += '"';
    }
}

XMLSaveToken::OpenElement& XMLSaveToken::beginElement(const char* name)
{
    // The first child ends the parent's start tag. Until then the parent could still become an
    // empty element closed by "/>".
    if (m_depth > 0 && !m_open[m_depth - 1].hasChildren) {
        m_open[m_depth - 1].hasChildren = true;
        m_out += ">\n";
    }
    if (m_open.size() <= m_depth)
        m_open.resize(m_depth + 1);
    OpenElement& element = m_open[m_depth];
    element.hasChildren = false;
    // The indentation is counted in before it is appended. At depth 2 with 100 characters in
    // m_out, '<' lands at 104, and for the name "Node" nameEnd becomes 109.
    element.tagStart = m_out.size() + 2 * m_depth;
    m_out.append(2 * m_depth, ' ');
    m_out += '<';
    m_out += name;
    element.nameEnd = m_out.size();
    ++m_depth;
    return element;
}

void XMLSaveToken::openChunkImpl(std::ostream&, const Chunk& chunk)
{
    OpenElement& element = beginElement(chunk.name);
    appendAttributes(m_out, chunk);
    element.tagEnd = m_out.size();
    // Assigned element by element, so the texts reuse their memory.
    element.attributes.resize(chunk.attributes.size(), Chunk::Attribute("", 0u));
    std::copy(chunk.attributes.begin(), chunk.attributes.end(), element.attributes.begin());
}

void XMLSaveToken::openPreparedChunk(std::ostream&, const Chunk& chunk, std::string& prepared)
{
    // The caller's string is filled on first use and then reused as it stands, so it may be shared
    // only by chunks with equal attributes. A chunk without attributes leaves it empty, and the
    // next use simply tries again.
    if (prepared.empty())
        appendAttributes(prepared, chunk);
    OpenElement& element = beginElement(chunk.name);
    m_out += prepared;
    element.tagEnd = m_out.size();
}

namespace {

// Equal names, kinds, numbers and texts give equal text.
bool sameAttributes(const std::vector<Chunk::Attribute>& a, const std::vector<Chunk::Attribute>& b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::strcmp(a[i].name, b[i].name) != 0 || a[i].kind != b[i].kind || a[i].number != b[i].number ||
            a[i].text != b[i].text)
            return false;
    return true;
}

} // namespace

void XMLSaveToken::closeChunk(std::ostream& out, const Chunk& chunk)
{
    if (m_depth == 0)
        QUARN_THROW(quarn::core::Exception, "Chunk '" + std::string(chunk.name) + "' closed but never opened!");
    OpenElement& element = m_open[m_depth - 1];
    // Attributes set while the chunk was open replace the ones written first.
    if (!sameAttributes(element.attributes, chunk.attributes)) {
        m_scratch.clear();
        appendAttributes(m_scratch, chunk);
        // Children already written shift along with the rest of the text behind the tag. Offsets
        // of the enclosing elements lie before nameEnd and stay right. With nameEnd 20, tagEnd 30
        // and 14 new characters, tagEnd becomes 34.
        m_out.replace(element.nameEnd, element.tagEnd - element.nameEnd, m_scratch);
        element.tagEnd = element.nameEnd + m_scratch.size();
    }
    finishElement(out);
}

void XMLSaveToken::closePreparedChunk(std::ostream& out, const Chunk& chunk)
{
    if (m_depth == 0)
        QUARN_THROW(quarn::core::Exception, "Chunk '" + std::string(chunk.name) + "' closed but never opened!");
    finishElement(out);
}

void XMLSaveToken::finishElement(std::ostream& out)
{
    const std::size_t depth = m_depth - 1;
    OpenElement& element = m_open[depth];
    m_scratch.assign(m_out, element.tagStart + 1, element.nameEnd - element.tagStart - 1);
    const std::string& name = m_scratch;
    if (!m_text.empty()) {
        // Text and children exclude each other; text wins.
        if (element.hasChildren)
            m_out.resize(element.tagEnd);
        // With children present, the cut back to tagEnd also removed the ">\n" that beginElement
        // wrote for the first child, so the start tag is ended here in both cases.
        m_out += '>';
        const std::size_t textStart = m_out.size();
        appendXmlText(m_out, m_text, m_cdata);
        if (m_out.find_first_of("\r\n", textStart) != std::string::npos) {
            m_out += '\n';
            m_out.append(2 * depth, ' ');
        }
    } else if (!element.hasChildren) {
        m_out += "/>\n";
    } else {
        m_out.append(2 * depth, ' ');
    }
    if (!m_text.empty() || element.hasChildren) {
        m_out += "</";
        m_out += name;
        m_out += ">\n";
    }
    // Without this the parent would take the same text at its own close and, as text wins, lose
    // its children.
    m_text.clear();
    m_cdata = false;
    m_depth = depth;
    // Each outermost chunk yields a whole document with its own prolog. sizeof counts the
    // terminating zero, hence the 1 less.
    if (m_depth == 0) {
        out.write(PROLOG, sizeof PROLOG - 1);
        out.write(m_out.data(), static_cast<std::streamsize>(m_out.size()));
        out.flush();
        m_out.clear();
    }
}

} // namespace quarn::serialize
