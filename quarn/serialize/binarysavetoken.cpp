#include "quarn/serialize/binarysavetoken.h"

#include <algorithm>
#include <limits>

#include "quarn/core/identifier.h"
#include "quarn/io/binaryio.h"
#include "quarn/reflect/type.h"
#include "quarn/reflect/typeof.h"
#include "quarn/reflect/valuewriter.h"

namespace quarn::serialize {

namespace {

// Least significant byte first, whatever the machine's order.
template <class T>
char* put(char* at, T value)
{
    for (std::size_t i = 0; i < sizeof(T); ++i)
        at[i] = static_cast<char>((value >> (8 * i)) & 0xFF);
    return at + sizeof(T);
}

template <class T>
void append(std::string& into, T value)
{
    char bytes[sizeof(T)];
    put<T>(bytes, value);
    into.append(bytes, sizeof(T));
}

std::size_t attributeBytes(const Chunk& chunk)
{
    std::size_t size = 4;
    for (const Chunk::Attribute& attribute : chunk.attributes)
        size += 13 + (attribute.kind == Chunk::Attribute::KIND_NUMBER ? 0 : attribute.text.size());
    return size;
}

char* putChunkAttributes(char* at, const Chunk& chunk)
{
    at = put<std::uint32_t>(at, static_cast<std::uint32_t>(chunk.attributes.size()));
    for (const Chunk::Attribute& attribute : chunk.attributes) {
        at = put<std::uint64_t>(at, quarn::core::Identifier(attribute.name).code());
        at = put<std::uint8_t>(at, attribute.kind);
        if (attribute.kind == Chunk::Attribute::KIND_NUMBER) {
            at = put<std::uint32_t>(at, attribute.number);
        } else {
            at = put<std::uint32_t>(at, static_cast<std::uint32_t>(attribute.text.size()));
            at = std::copy(attribute.text.begin(), attribute.text.end(), at);
        }
    }
    return at;
}

// Sized first, so the block grows once and its bytes are stored in place.
void appendChunkAttributes(std::string& into, const Chunk& chunk)
{
    const std::size_t start = into.size();
    into.resize(start + attributeBytes(chunk));
    putChunkAttributes(into.data() + start, chunk);
}

// Equal names (by address), kinds, numbers and texts give equal bytes.
bool sameAttributes(const std::vector<Chunk::Attribute>& a, const std::vector<Chunk::Attribute>& b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i].name != b[i].name || a[i].kind != b[i].kind || a[i].number != b[i].number || a[i].text != b[i].text)
            return false;
    return true;
}

// The block the last save on this thread wrote into, kept for the next one:
// memory already mapped takes a file without growing and copying, and
// without faulting in fresh pages. Blocks beyond the bound are let go.
constexpr std::size_t SPARE_LIMIT = std::size_t(64) << 20;

MemoryOutputBuffer& spareBuffer()
{
    thread_local MemoryOutputBuffer spare;
    return spare;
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

bool BinarySaveToken::writeFast(const quarn::reflect::Value& value)
{
    using quarn::reflect::typeOf;
    const quarn::reflect::Type* type = value.effectiveType();
    auto raw = [this](const auto& number) { m_buffer.append(&number, sizeof number); };
    if (type == typeOf<int>()) {
        raw(value.getReference<const int>());
    } else if (type == typeOf<unsigned int>()) {
        raw(value.getReference<const unsigned int>());
    } else if (type == typeOf<float>()) {
        raw(value.getReference<const float>());
    } else if (type == typeOf<double>()) {
        raw(value.getReference<const double>());
    } else if (type == typeOf<bool>()) {
        const char flag = value.getReference<const bool>() ? 1 : 0;
        raw(flag);
    } else if (type == typeOf<std::string>()) {
        const std::string& text = value.getReference<const std::string>();
        // Longer texts take the general path, which refuses them.
        if (text.size() > std::numeric_limits<std::uint32_t>::max())
            return false;
        raw(static_cast<std::uint32_t>(text.size()));
        m_buffer.append(text.data(), text.size());
    } else {
        return false;
    }
    return true;
}

void BinarySaveToken::write(std::ostream& out, const quarn::reflect::Value& value)
{
    if (inMemory(out) && writeFast(value))
        return;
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
    if (inMemory(out)) {
        m_buffer.append(data, static_cast<std::size_t>(count) * getPODSize(layout));
        return;
    }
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
    if (m_openLists.size() <= depth) {
        m_openLists.resize(depth + 1);
        m_openAttributes.resize(depth + 1);
    }
    // Assigned element by element, so the texts reuse their memory.
    std::vector<Chunk::Attribute>& list = m_openLists[depth];
    list.resize(chunk.attributes.size(), Chunk::Attribute("", 0u));
    std::copy(chunk.attributes.begin(), chunk.attributes.end(), list.begin());
    std::string& attributes = m_openAttributes[depth];
    attributes.clear();
    if (inMemory(out)) {
        // Encoded in place; at closing the buffer itself holds what was written.
        const std::size_t size = attributeBytes(chunk);
        m_positions.push_back(static_cast<std::streamoff>(m_buffer.tell() + 8));
        char* at = m_buffer.extend(12 + size);
        at = put<std::uint64_t>(at, quarn::core::Identifier(chunk.name).code());
        at = put<std::uint32_t>(at, 0);
        putChunkAttributes(at, chunk);
        attributes.resize(size);
        return;
    }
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
    const std::streamoff end =
        inMemory(out) ? static_cast<std::streamoff>(m_buffer.tell()) : std::streamoff(out.tellp());
    const std::streamoff position = m_positions.back();
    m_positions.pop_back();
    m_scratch.clear();
    append<std::uint32_t>(m_scratch, static_cast<std::uint32_t>(end - position - 4));
    // Attributes set while the chunk was open replace the ones written first.
    bool sameLength = true;
    if (!sameAttributes(m_openLists[m_positions.size()], chunk.attributes)) {
        std::string& written = m_openAttributes[m_positions.size()];
        // In memory only the length was kept: the bytes are read back.
        if (inMemory(out))
            written.assign(m_buffer.data() + position + 4, written.size());
        m_current.clear();
        appendChunkAttributes(m_current, chunk);
        if (m_current != written)
            m_scratch += m_current;
        sameLength = m_current.size() == written.size();
    }
    if (inMemory(out) && sameLength) {
        m_buffer.patch(static_cast<std::size_t>(position), m_scratch.data(), m_scratch.size());
        return;
    }
    out.seekp(position);
    writeBytes(out, m_scratch);
    out.seekp(end);
}

// A prepared chunk goes out as the bytes made at its first use; as it closes
// unchanged only its size is patched.
void BinarySaveToken::openPreparedChunk(std::ostream& out, const Chunk& chunk, std::string& prepared)
{
    if (!inMemory(out)) {
        openChunkImpl(out, chunk);
        return;
    }
    if (prepared.empty()) {
        append<std::uint64_t>(prepared, quarn::core::Identifier(chunk.name).code());
        append<std::uint32_t>(prepared, 0);
        appendChunkAttributes(prepared, chunk);
    }
    m_positions.push_back(static_cast<std::streamoff>(m_buffer.tell() + 8));
    m_buffer.append(prepared.data(), prepared.size());
}

// The last attribute's number ends the head, so it is patched after the copy.
void BinarySaveToken::openNumberedChunk(std::ostream& out, const Chunk& chunk, std::string& prepared)
{
    if (chunk.attributes.empty() || chunk.attributes.back().kind != Chunk::Attribute::KIND_NUMBER) {
        openChunkImpl(out, chunk);
        return;
    }
    openPreparedChunk(out, chunk, prepared);
    if (!inMemory(out))
        return;
    char number[4];
    put<std::uint32_t>(number, chunk.attributes.back().number);
    m_buffer.patch(m_buffer.tell() - sizeof number, number, sizeof number);
}

void BinarySaveToken::closePreparedChunk(std::ostream& out, const Chunk& chunk)
{
    if (!inMemory(out) || m_positions.empty()) {
        closeChunk(out, chunk);
        return;
    }
    const std::size_t position = static_cast<std::size_t>(m_positions.back());
    m_positions.pop_back();
    char size[4];
    put<std::uint32_t>(size, static_cast<std::uint32_t>(m_buffer.tell() - position - 4));
    m_buffer.patch(position, size, sizeof size);
}

void BinarySaveToken::saveThroughMemory(std::ostream& out, Serializer& rootSerializer,
                                        const quarn::reflect::Value& root)
{
    m_buffer.clear();
    if (spareBuffer().capacity() > m_buffer.capacity())
        m_buffer.swapMemory(spareBuffer());
    m_memory.clear();
    save(m_memory, rootSerializer, root);
    out.write(m_buffer.data(), static_cast<std::streamsize>(m_buffer.size()));
    m_buffer.clear();
    if (m_buffer.capacity() <= SPARE_LIMIT && m_buffer.capacity() > spareBuffer().capacity())
        m_buffer.swapMemory(spareBuffer());
    if (!out)
        throw quarn::io::FileWriteException(QUARN_SOURCE_POSITION);
}

} // namespace quarn::serialize
