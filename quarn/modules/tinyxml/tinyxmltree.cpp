#include "quarn/modules/tinyxml/tinyxmltree.h"

#include <algorithm>

#include "quarn/io/binaryioexception.h"

namespace quarn::tinyxml {

namespace {

constexpr std::size_t kEndPadding = 8;

// TinyXML reports rows and columns from 1, and 0 when it knows no position.
std::string parserErrorText(const TiXmlDocument& document)
{
    std::string message = std::string("TinyXml parser error: ") + document.ErrorDesc();
    if (document.ErrorRow() > 0) {
        message += " in line " + std::to_string(document.ErrorRow()) + ", col. " +
                   std::to_string(document.ErrorCol());
    }
    return message;
}

} // namespace

TinyXmlTreeRefPtr TinyXmlTree::parse(std::istream& in, const std::string& documentValue)
{
    return parseText(readText(in), documentValue);
}

std::string TinyXmlTree::readText(std::istream& in)
{
    // Read in blocks: a character at a time costs more than the parse
    // of a large document.
    constexpr std::size_t BLOCK = 1 << 16;
    std::string text;
    if (std::streambuf* buffer = in.rdbuf()) {
        // One allocation when the stream knows its length: growing a text of
        // megabytes step by step copies it again and again.
        const std::streampos at = buffer->pubseekoff(0, std::ios::cur, std::ios::in);
        const std::streampos end = buffer->pubseekoff(0, std::ios::end, std::ios::in);
        if (at != std::streampos(-1) && end != std::streampos(-1)) {
            buffer->pubseekpos(at, std::ios::in);
            if (end > at)
                // The last read asks for a whole block beyond the end.
                text.reserve(static_cast<std::size_t>(end - at) + BLOCK + kEndPadding);
        }
        for (;;) {
            const std::size_t size = text.size();
            text.resize(size + BLOCK);
            const std::streamsize got = buffer->sgetn(text.data() + size, std::streamsize(BLOCK));
            text.resize(size + std::size_t(std::max<std::streamsize>(got, 0)));
            if (got < std::streamsize(BLOCK))
                break;
        }
    }
    // TinyXML steps over a whole UTF-8 sequence even when the text ends inside
    // it, landing up to three bytes past the terminator; zeros there keep it in
    // the buffer and stop it.
    text.append(kEndPadding, '\0');
    return text;
}

TinyXmlTreeRefPtr TinyXmlTree::parseText(const std::string& text, const std::string& documentValue)
{
    TinyXmlTreeRefPtr tree(new TinyXmlTree);
    TiXmlDocument& parsed = tree->document();
    parsed.SetValue(documentValue);
    parsed.Parse(text.c_str(), nullptr, TIXML_DEFAULT_ENCODING);
    if (parsed.Error()) {
        QUARN_THROW(quarn::io::ContentException, parserErrorText(parsed));
    }
    return tree;
}

} // namespace quarn::tinyxml
