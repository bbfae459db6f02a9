#pragma once

#include <cstdint>
#include <deque>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "quarn/core/identifier.h"
#include "quarn/serialize/chunk.h"
#include "quarn/serialize/containeraccess.h"
#include "quarn/serialize/loadtoken.h"
#include "quarn/serialize/lookupcache.h"
#include "quarn/serialize/memorywindow.h"

namespace quarn::reflect {
class ContainerAnnotation;
class Property;
class Type;
class ValueReader;
}

namespace quarn::serialize {

class Serializer;

// Reads binary chunk files. Every size and count in the file is checked
// against the bytes of its chunk before anything is allocated or skipped.
class BinaryLoadToken : public LoadToken
{
public:
    BinaryLoadToken();
    ~BinaryLoadToken() override;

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

    // One chunk attribute as read. A text points into the file held in
    // memory, or into m_streamTexts when the file is read as a stream.
    struct Attribute
    {
        quarn::core::Identifier::Code name;
        std::uint8_t kind;
        std::uint32_t number;
        std::string_view text;
    };

    // How the items of a property are read and stored; worked out once per
    // property and file, and for every object when the type's properties
    // depend on the object.
    struct PropertyPlan
    {
        quarn::reflect::Property* property = nullptr;
        quarn::reflect::ContainerAnnotation* annotation = nullptr;
        // A container of the property's value rather than of the object.
        bool valueContainer = false;
        bool map = false;
        bool atomic = false;
        quarn::reflect::Type* item = nullptr;
        quarn::reflect::ValueReader* reader = nullptr;
        // A plain number read straight from memory, or null: Value(bytes).
        quarn::reflect::Value (*number)(const char* bytes) = nullptr;
        unsigned numberSize = 0;
        bool text = false;

        ContainerAccess access(const quarn::reflect::Value& object) const;
    };

    struct StringHash
    {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>()(text); }
    };

    struct NamedPlan
    {
        std::string name;
        PropertyPlan plan;
    };

    // What a value chunk of one type name needs.
    struct TypePlan
    {
        std::string name;
        quarn::reflect::Type* type = nullptr;
        bool serializable = false;
        // The registered serializer, or null when the default one serves.
        Serializer* prototype = nullptr;
        // Properties a reflection extension adds depend on the object.
        bool extended = false;
        // In the order first met; a file names them in the same order for
        // every object, so the search starts after the last one found.
        std::vector<std::unique_ptr<NamedPlan>> properties;
        std::size_t next = 0;
    };

    unsigned loadFrom(std::istream& in, std::vector<quarn::reflect::Value>& values);
    bool inWindow(const std::istream& in) const { return m_window && in.rdbuf() == m_window; }
    // Reads of the token's own fields: from the window by pointer, from any
    // other stream as a stream read.
    template <class T>
    T take(std::istream& in);
    [[noreturn]] void pastWindow(std::istream& in);
    std::uint64_t tell(std::istream& in) const
    {
        if (!inWindow(in))
            return streamPosition(in);
        if (in.fail())
            throw quarn::io::FileReadException(QUARN_SOURCE_POSITION);
        return m_window->position();
    }
    static std::uint64_t streamPosition(std::istream& in);
    void moveTo(std::istream& in, std::uint64_t position);
    void readText(std::istream& in, std::string_view& text, std::string& storage, std::uint64_t limit);
    const char* name(quarn::core::Identifier::Code code);
    void readAttributes(std::istream& in, std::uint64_t limit);
    void readAttributesInWindow(std::istream& in, std::uint64_t limit);
    template <bool REPORT, class Visit>
    bool scanAttributes(std::istream& in, std::uint64_t limit, Visit&& visit);
    // The name of a property chunk, given as a text, read straight from the
    // window; false, with nothing read, when the chunk needs readAttributes.
    bool readNameOnly(std::istream& in, std::uint64_t limit, std::string_view& text);
    Chunk attributeChunk(const char* chunkName);
    bool readRootChunk(std::istream& in, RootInfo& info);
    // Null when no type has the name.
    TypePlan* typePlan(std::string_view typeName);
    const PropertyPlan* propertyPlan(TypePlan& plan, const quarn::reflect::Value& object, std::string_view name);
    PropertyPlan makePlan(quarn::reflect::Property& property, const quarn::reflect::Value& object) const;
    void loadValue(std::istream& in, std::vector<quarn::reflect::Value>& values, std::uint64_t end);
    // `planned`: the object's properties are those of the plan's type.
    void loadProperty(std::istream& in, TypePlan& typePlan, bool planned, const quarn::reflect::Value& object,
                      std::uint64_t end);
    void loadItem(std::istream& in, const PropertyPlan& plan, const ContainerAccess& access,
                  const quarn::reflect::Value& object);
    void readLink(std::istream& in, const quarn::reflect::Value& object, const quarn::reflect::Property& property,
                  const quarn::reflect::Value* key = nullptr);
    void loadMap(std::istream& in, const PropertyPlan& plan, const ContainerAccess& access,
                 const quarn::reflect::Value& object, std::uint64_t end);
    void loadMapEntry(std::istream& in, const PropertyPlan& plan, const ContainerAccess& access,
                      const quarn::reflect::Value& object, std::uint64_t end);
    quarn::reflect::Value readItem(std::istream& in, const PropertyPlan& plan);
    quarn::reflect::Value readItem(std::istream& in, const quarn::reflect::Type* type);
    void readThrough(std::istream& in, quarn::reflect::ValueReader& reader, const quarn::reflect::Type* type,
                     quarn::reflect::Value& value);

    quarn::core::Identifier::CStringCache m_names;
    LookupCache m_lookups;
    std::unordered_map<std::string, std::unique_ptr<TypePlan>, StringHash, std::equal_to<>> m_typePlans;
    TypePlan* m_lastType = nullptr;
    // Serves every type without a serializer of its own: it keeps no state.
    std::unique_ptr<Serializer> m_defaultSerializer;
    // The attributes of the chunk read last, kept to spare an allocation per chunk.
    std::vector<Attribute> m_attributes;
    std::deque<std::string> m_streamTexts;
    // The id of the value being read when its links may name it by id, or 0.
    std::uint32_t m_ownerId = 0;
    // The memory being parsed while a load runs.
    MemoryWindow* m_window = nullptr;
    // The end of the chunk being read; no read may pass it.
    std::uint64_t m_limit = std::numeric_limits<std::uint64_t>::max();
};

} // namespace quarn::serialize
