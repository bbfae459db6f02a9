#pragma once

#include <sstream>

#include "quarn/io/xmldocument.h"
#include "quarn/serialize/savetoken.h"

namespace quarn::serialize {

// Builds the chunk tree as an XML document and writes it when the root
// chunk closes.
class XMLSaveToken : public SaveToken
{
public:
    void write(std::ostream& out, const quarn::reflect::Value& value) override;
    void writePOD(std::ostream& out, const void* data, unsigned count, const PODLayout& layout) override;
    void openChunkImpl(std::ostream& out, const Chunk& chunk) override;
    void closeChunk(std::ostream& out, const Chunk& chunk) override;

private:
    void separate();

    quarn::io::XMLDocumentRefPtr m_document;
    quarn::io::XMLElement* m_current = nullptr;
    std::ostringstream m_text;
    bool m_cdata = false;
};

// The element text for what was written: plain when it can stand as it is,
// in a CDATA section when it holds markup characters or blanks that a
// parser would fold, and with character references when it holds "]]>" or a
// carriage return, which no CDATA section keeps.
std::string xmlText(const std::string& text, bool markup);

} // namespace quarn::serialize
