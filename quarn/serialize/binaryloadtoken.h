#pragma once

#include <cstdint>
#include <limits>

#include "quarn/core/identifier.h"
#include "quarn/serialize/chunk.h"
#include "quarn/serialize/loadtoken.h"
#include "quarn/serialize/lookupcache.h"
#include "quarn/serialize/memorywindow.h"

namespace quarn::reflect {
class Property;
class Type;
class ValueReader;
}

namespace quarn::serialize {

struct ContainerAccess;

// Reads binary chunk files. Every size and count in the file is checked
// against the bytes of its chunk before anything is allocated or skipped.
class BinaryLoadToken : public LoadToken
{
public:
    void read(std::istream& in, quarn::reflect::Value& value) override;
    void readPOD(std::istream& in, void* data, unsigned count, const PODLayout& layout) override;
    // By the bytes left in the current chunk.
    std::uint64_t podCapacity(std::istream& in, const PODLayout& layout) override;
    std::string readRootType(std::istream& in) override;
    unsigned loadImpl(std::istream& in, std::vector<quarn::reflect::Value>& values) override;

private:
    struct RootInfo
    {
        std::string rootType;
        std::uint32_t rootId = 0;
        std::uint64_t end = 0;
        std::uint32_t numValues = 0;
        std::uint32_t numLinks = 0;
    };

    unsigned loadFrom(std::istream& in, std::vector<quarn::reflect::Value>& values);
    bool inWindow(const std::istream& in) const { return m_window && in.rdbuf() == m_window; }
    // Reads of the token's own fields: from the window by pointer, from any
    // other stream as a stream read.
    template <class T>
    T take(std::istream& in);
    std::uint64_t tell(std::istream& in) const;
    void readText(std::istream& in, std::string& text, std::uint64_t limit);
    const char* name(quarn::core::Identifier::Code code);
    void readChunkAttributes(std::istream& in, Chunk& chunk, std::uint64_t limit);
    bool readRootChunk(std::istream& in, RootInfo& info);
    void loadValue(std::istream& in, std::vector<quarn::reflect::Value>& values, std::uint64_t end);
    void loadProperty(std::istream& in, const quarn::reflect::Value& object, std::uint64_t end);
    void loadText(std::istream& in, const quarn::reflect::Type* type, const ContainerAccess& access,
                  const quarn::reflect::Property& property, const quarn::reflect::Value& object);
    void readLink(std::istream& in, const quarn::reflect::Value& object, const quarn::reflect::Property& property,
                  const quarn::reflect::Value* key = nullptr);
    void loadMap(std::istream& in, const ContainerAccess& access, const quarn::reflect::Property& property,
                 const quarn::reflect::Value& object, std::uint64_t end);
    void loadMapEntry(std::istream& in, const ContainerAccess& access, const quarn::reflect::Property& property,
                      const quarn::reflect::Value& object, quarn::reflect::Type* valueType, bool atomic,
                      std::uint64_t end);
    quarn::reflect::Value readItem(std::istream& in, const quarn::reflect::Type* type);
    void readThrough(std::istream& in, quarn::reflect::ValueReader& reader, const quarn::reflect::Type* type,
                     quarn::reflect::Value& value);

    quarn::core::Identifier::CStringCache m_names;
    LookupCache m_lookups;
    // The memory being parsed while a load runs.
    MemoryWindow* m_window = nullptr;
    // The end of the chunk being read; no read may pass it.
    std::uint64_t m_limit = std::numeric_limits<std::uint64_t>::max();
};

} // namespace quarn::serialize
