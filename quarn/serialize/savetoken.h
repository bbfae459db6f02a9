#pragma once

#include <cstdint>
#include <map>
#include <ostream>
#include <utility>
#include <vector>

#include "quarn/reflect/value.h"
#include "quarn/serialize/chunk.h"
#include "quarn/serialize/podlayout.h"
#include "quarn/serialize/serializationtoken.h"

namespace quarn::serialize {

class Serializer;

// The writer of one file: gives every value an id and queues it, and leaves
// the form of the file to the concrete token.
class SaveToken : public SerializationToken
{
public:
    virtual void write(std::ostream& out, const quarn::reflect::Value& value) = 0;
    virtual void writePOD(std::ostream& out, const void* data, unsigned count, const PODLayout& layout) = 0;
    virtual void openChunkImpl(std::ostream& out, const Chunk& chunk) = 0;
    virtual void closeChunk(std::ostream& out, const Chunk& chunk) = 0;

    unsigned getId(const quarn::reflect::Value& value);
    void writeLink(std::ostream& out, const quarn::reflect::Value& value);
    void save(std::ostream& out, Serializer& rootSerializer, const quarn::reflect::Value& root);
    void writeValues(Serializer& rootSerializer, std::ostream& out, const quarn::reflect::Value& root);

    unsigned writtenCount() const { return m_written; }
    unsigned linkCount() const { return m_links; }

private:
    unsigned m_written = 0;
    unsigned m_links = 0;
    std::map<std::pair<const void*, const quarn::reflect::Type*>, unsigned> m_identities;
    std::vector<quarn::reflect::Value> m_queue;
};

Chunk openChunk(const Chunk::Attribute* attributes, unsigned count, SaveToken& token, std::ostream& out,
                const char* name);

} // namespace quarn::serialize
