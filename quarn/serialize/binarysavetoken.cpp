#include "quarn/serialize/binarysavetoken.h"

#include "quarn/core/identifier.h"
#include "quarn/io/binaryio.h"
#include "quarn/reflect/type.h"
#include "quarn/reflect/valuewriter.h"

namespace quarn::serialize {

namespace {

template <class T>
void append(std::string& into, T value)
{
    for (std::size_t i = 0; i < sizeof(T); ++i)
        into.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

void appendChunkAttributes(std::string& into, const Chunk& chunk)
{
    append<std::uint32_t>(into, static_cast<std::uint32_t>(chunk.attributes.size()));
    for (const Chunk::Attribute& attribute : chunk.attributes) {
        append<std::uint64_t>(into, quarn::core::Identifier(attribute.name).code());
        append<std::uint8_t>(into, attribute.kind);
        if (attribute.kind == Chunk::Attribute::KIND_NUMBER) {
            append<std::uint32_t>(into, attribute.number);
        } else {
            append<std::uint32_t>(into, static_cast<std::uint32_t>(attribute.text.size()));
            into += attribute.text;
        }
    }
}

void writeBytes(std::ostream& out, const std::string& bytes)
{
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out)
        throw quarn::io::FileWriteException(QUARN_SOURCE_POSITION);
}

} // namespace

void writeChunkAttributes(std::ostream& out, const Chunk& chunk)
{
    std::string bytes;
    appendChunkAttributes(bytes, chunk);
    writeBytes(out, bytes);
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

// The name, a size field to be patched on closing and the attributes go out
// in one write; the attribute bytes are kept to tell at closing whether they
// changed meanwhile.
void BinarySaveToken::openChunkImpl(std::ostream& out, const Chunk& chunk)
{
    const std::size_t depth = m_positions.size();
    if (m_openAttributes.size() <= depth)
        m_openAttributes.resize(depth + 1);
    std::string& attributes = m_openAttributes[depth];
    attributes.clear();
    appendChunkAttributes(attributes, chunk);

    m_scratch.clear();
    append<std::uint64_t>(m_scratch, quarn::core::Identifier(chunk.name).code());
    append<std::uint32_t>(m_scratch, 0);
    m_scratch += attributes;
    if (inMemory(out)) {
        m_positions.push_back(static_cast<std::streamoff>(m_buffer.tell() + 8));
        m_buffer.append(m_scratch.data(), m_scratch.size());
        return;
    }
    const std::streamoff start = out.tellp();
    m_positions.push_back(start < 0 ? start : start + 8);
    writeBytes(out, m_scratch);
}

void BinarySaveToken::closeChunk(std::ostream& out, const Chunk& chunk)
{
    if (m_positions.empty())
        QUARN_THROW(quarn::core::Exception, "Chunk '" + std::string(chunk.name) + "' closed but never opened!");
    const std::streamoff end = inMemory(out) ? static_cast<std::streamoff>(m_buffer.tell()) : std::streamoff(out.tellp());
    const std::streamoff position = m_positions.back();
    m_positions.pop_back();
    m_scratch.clear();
    append<std::uint32_t>(m_scratch, static_cast<std::uint32_t>(end - position - 4));
    // Attributes set while the chunk was open replace the ones written first.
    const std::string& written = m_openAttributes[m_positions.size()];
    m_current.clear();
    appendChunkAttributes(m_current, chunk);
    if (m_current != written)
        m_scratch += m_current;
    if (inMemory(out) && (m_current == written || m_current.size() == written.size())) {
        m_buffer.patch(static_cast<std::size_t>(position), m_scratch.data(), m_scratch.size());
        return;
    }
    out.seekp(position);
    writeBytes(out, m_scratch);
    out.seekp(end);
}

void BinarySaveToken::saveThroughMemory(std::ostream& out, Serializer& rootSerializer,
                                        const quarn::reflect::Value& root)
{
    m_buffer.clear();
    m_memory.clear();
    save(m_memory, rootSerializer, root);
    out.write(m_buffer.data(), static_cast<std::streamsize>(m_buffer.size()));
    m_buffer.clear();
    if (!out)
        throw quarn::io::FileWriteException(QUARN_SOURCE_POSITION);
}

} // namespace quarn::serialize
