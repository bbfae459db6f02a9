#include "quarn/serialize/binarysavetoken.h"

#include "quarn/core/identifier.h"
#include "quarn/io/binaryio.h"
#include "quarn/reflect/type.h"
#include "quarn/reflect/valuewriter.h"

namespace quarn::serialize {

using quarn::io::writeValue;

void writeChunkAttributes(std::ostream& out, const Chunk& chunk)
{
    writeValue<std::uint32_t>(out, static_cast<std::uint32_t>(chunk.attributes.size()));
    for (const Chunk::Attribute& attribute : chunk.attributes) {
        writeValue<std::uint64_t>(out, quarn::core::Identifier(attribute.name).code());
        writeValue<std::uint8_t>(out, attribute.kind);
        if (attribute.kind == Chunk::Attribute::KIND_NUMBER) {
            writeValue<std::uint32_t>(out, attribute.number);
        } else {
            writeValue<std::uint32_t>(out, static_cast<std::uint32_t>(attribute.text.size()));
            out.write(attribute.text.data(), static_cast<std::streamsize>(attribute.text.size()));
            if (!out)
                throw quarn::io::FileWriteException(QUARN_SOURCE_POSITION);
        }
    }
}

void BinarySaveToken::write(std::ostream& out, const quarn::reflect::Value& value)
{
    quarn::reflect::ValueWriter* writer = value.effectiveType()->getWriter();
    if (!writer)
        QUARN_THROW(quarn::core::Exception,
                    "No ValueWriter registered for type '" + value.type()->name() + "'!");
    writer->writeBinary(out, value);
    if (!out)
        throw quarn::io::FileWriteException(QUARN_SOURCE_POSITION);
}

void BinarySaveToken::writePOD(std::ostream& out, const void* data, unsigned count, const PODLayout& layout)
{
    out.write(static_cast<const char*>(data), static_cast<std::streamsize>(count) * getPODSize(layout));
    if (!out)
        throw quarn::io::FileWriteException(QUARN_SOURCE_POSITION);
}

void BinarySaveToken::openChunkImpl(std::ostream& out, const Chunk& chunk)
{
    writeValue<std::uint64_t>(out, quarn::core::Identifier(chunk.name).code());
    m_positions.push_back(out.tellp());
    writeValue<std::uint32_t>(out, 0);
    writeChunkAttributes(out, chunk);
}

void BinarySaveToken::closeChunk(std::ostream& out, const Chunk& chunk)
{
    if (m_positions.empty())
        QUARN_THROW(quarn::core::Exception, "Chunk '" + std::string(chunk.name) + "' closed but never opened!");
    const std::streamoff end = out.tellp();
    const std::streamoff position = m_positions.back();
    m_positions.pop_back();
    out.seekp(position);
    writeValue<std::uint32_t>(out, static_cast<std::uint32_t>(end - position - 4));
    writeChunkAttributes(out, chunk);
    out.seekp(end);
}

} // namespace quarn::serialize
