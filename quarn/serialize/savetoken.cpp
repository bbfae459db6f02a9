#include "quarn/serialize/savetoken.h"

#include <memory>

#include "quarn/reflect/type.h"
#include "quarn/serialize/serializer.h"

namespace quarn::serialize {

using quarn::reflect::Value;

Chunk openChunk(const Chunk::Attribute* attributes, unsigned count, SaveToken& token, std::ostream& out,
                const char* name)
{
    Chunk chunk(name);
    chunk.attributes.assign(attributes, attributes + count);
    token.openChunkImpl(out, chunk);
    return chunk;
}

unsigned SaveToken::getId(const Value& value)
{
    const quarn::reflect::TypeInfoPtr& identity = value.type()->identity();
    if (identity.isPointer() || identity.isSmartPointer()) {
        auto key = std::make_pair(static_cast<const void*>(value.getAddress()), value.effectiveType());
        auto found = m_identities.find(key);
        if (found != m_identities.end())
            return found->second;
        m_queue.push_back(value);
        unsigned id = static_cast<unsigned>(m_queue.size());
        m_identities.emplace(key, id);
        return id;
    }
    for (std::size_t i = 0; i < m_queue.size(); ++i) {
        const Value& queued = m_queue[i];
        if (queued.empty() && value.empty())
            return static_cast<unsigned>(i + 1);
        if (!queued.empty() && !value.empty() && queued.type()->identity().isPlain() && queued.equals(value))
            return static_cast<unsigned>(i + 1);
    }
    m_queue.push_back(value);
    return static_cast<unsigned>(m_queue.size());
}

void SaveToken::writeLink(std::ostream& out, const Value& value)
{
    std::uint32_t id = getId(value);
    writePOD(out, &id, 1, linkLayout());
    ++m_links;
}

void SaveToken::save(std::ostream& out, Serializer& rootSerializer, const Value& root)
{
    unsigned rootId = getId(root);
    Chunk::Attribute attributes[] = {
        {"rootid", rootId},
        {"roottype", rootSerializer.typeName(root)},
        {"revision", 3u},
        {"numvalues", m_written},
        {"numlinks", m_links},
    };
    Chunk chunk = openChunk(attributes, 5, *this, out, "quarn");
    writeValues(rootSerializer, out, root);
    attributes[3].number = m_written;
    attributes[4].number = m_links;
    chunk.setAttributes(attributes, 5);
    closeChunk(out, chunk);
}

void SaveToken::writeValues(Serializer& rootSerializer, std::ostream& out, const Value& root)
{
    rootSerializer.beginSave(root, *this);
    while (m_written < m_queue.size()) {
        // Writing may queue further values and move the queue.
        Value value = m_queue[m_written++];
        std::unique_ptr<Serializer> serializer(Serializer::createSerializer(value.effectiveType()->identity()));
        // The id is the place in the queue: looking the value up again would
        // queue anew a plain value that cannot be compared, without end.
        Chunk::Attribute attributes[] = {
            {"type", serializer->typeName(value)},
            {"id", static_cast<unsigned>(m_written)},
        };
        Chunk chunk = openChunk(attributes, 2, *this, out, "value");
        serializer->serializeImpl(out, value, *this, chunk);
        closeChunk(out, chunk);
    }
    rootSerializer.endSave(root, *this);
}

} // namespace quarn::serialize
