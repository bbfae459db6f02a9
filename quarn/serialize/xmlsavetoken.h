#pragma once

#include <cstddef>
#include <sstream>
#include <string>
#include <vector>

#include "quarn/serialize/savetoken.h"

namespace quarn::serialize {

// Writes the chunk tree as XML text straight into one buffer, the root
// closing hands it to the stream. Each chunk becomes an element indented by
// its depth, with its attributes ordered by name; a chunk with text keeps its
// text and drops its children.
class XMLSaveToken : public SaveToken
{
public:
    void write(std::ostream& out, const quarn::reflect::Value& value) override;
    void writePOD(std::ostream& out, const void* data, unsigned count, const PODLayout& layout) override;
    void openChunkImpl(std::ostream& out, const Chunk& chunk) override;
    void closeChunk(std::ostream& out, const Chunk& chunk) override;
    void openPreparedChunk(std::ostream& out, const Chunk& chunk, std::string& prepared) override;
    void closePreparedChunk(std::ostream& out, const Chunk& chunk) override;

private:
    // An element whose end tag is still to come.
    struct OpenElement
    {
        // Where "<name" begins, where the name ends and where the start tag's
        // attributes end in m_out.
        std::size_t tagStart = 0;
        std::size_t nameEnd = 0;
        std::size_t tagEnd = 0;
        bool hasChildren = false;
        // The attributes as opened, to tell at closing whether they changed.
        std::vector<Chunk::Attribute> attributes;
    };

    void separate();
    void writeGeneral(const quarn::reflect::Value& value);
    void appendAttributes(std::string& into, const Chunk& chunk);
    // Starts the element's tag up to its attributes.
    OpenElement& beginElement(const char* name);
    void finishElement(std::ostream& out);

    std::string m_out;
    // Open elements by depth; entries past m_depth keep their memory for reuse.
    std::vector<OpenElement> m_open;
    std::size_t m_depth = 0;
    // What was written since the last chunk closed: the text of the next one to close.
    std::string m_text;
    bool m_cdata = false;
    std::string m_scratch;
    std::vector<const Chunk::Attribute*> m_sorted;
    // Reused for values without a fast path, reset to a fresh stream's state each time.
    std::ostringstream m_general;
};

// The element text for what was written: plain when it can stand as it is,
// in a CDATA section when it holds markup characters or blanks that a
// parser would fold, and with character references when it holds "]]>" or a
// carriage return, which no CDATA section keeps.
std::string xmlText(const std::string& text, bool markup);

} // namespace quarn::serialize
