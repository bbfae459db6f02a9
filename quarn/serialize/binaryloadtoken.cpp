#include "quarn/serialize/binaryloadtoken.h"

#include <memory>

#include "quarn/core/logger.h"
#include "quarn/io/binaryio.h"
#include "quarn/reflect/property.h"
#include "quarn/reflect/propertywriteexception.h"
#include "quarn/reflect/type.h"
#include "quarn/reflect/typeof.h"
#include "quarn/reflect/valuereader.h"
#include "quarn/serialize/binarystring.h"
#include "quarn/serialize/containeraccess.h"
#include "quarn/serialize/serializationannotation.h"
#include "quarn/serialize/serializer.h"
#include "quarn/serialize/heldobject.h"

namespace quarn::serialize {

using quarn::io::ContentException;
using quarn::io::readValue;
using quarn::reflect::Property;
using quarn::reflect::Type;
using quarn::reflect::Value;

namespace {

constexpr std::uint64_t CHUNK_HEAD = 12;     // name and size
constexpr std::uint64_t MIN_ATTRIBUTE = 13;  // name, kind and a number or a length
constexpr std::uint64_t MIN_VALUE_CHUNK = 16; // head and attribute count

std::uint64_t position(std::istream& in)
{
    const std::streamoff at = in.tellg();
    if (at < 0)
        throw quarn::io::FileReadException(QUARN_SOURCE_POSITION);
    return static_cast<std::uint64_t>(at);
}

std::uint64_t streamEnd(std::istream& in)
{
    const std::streamoff at = in.tellg();
    in.seekg(0, std::ios::end);
    const std::streamoff end = in.tellg();
    in.seekg(at);
    return end < 0 ? std::numeric_limits<std::uint64_t>::max() : static_cast<std::uint64_t>(end);
}

std::int32_t offset(std::uint64_t at)
{
    return static_cast<std::int32_t>(at);
}


} // namespace

const char* BinaryLoadToken::name(quarn::core::Identifier::Code code)
{
    return quarn::core::Identifier::toCString(m_names, code);
}

void BinaryLoadToken::readChunkAttributes(std::istream& in, Chunk& chunk, std::uint64_t limit)
{
    const std::uint32_t count = take<std::uint32_t>(in);
    const std::uint64_t at = tell(in);
    if (at > limit || count > (limit - at) / MIN_ATTRIBUTE)
        QUARN_THROW(ContentException, "Invalid chunk attribute count " + std::to_string(count), offset(at - 4));
    chunk.attributes.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        const char* attributeName = name(take<std::uint64_t>(in));
        const std::uint64_t kindAt = tell(in);
        const std::uint8_t kind = take<std::uint8_t>(in);
        if (kind == Chunk::Attribute::KIND_NUMBER) {
            chunk.attributes.emplace_back(attributeName, take<std::uint32_t>(in));
        } else if (kind == Chunk::Attribute::KIND_TEXT) {
            std::string text;
            readText(in, text, limit);
            chunk.attributes.emplace_back(attributeName, text);
        } else {
            QUARN_THROW(ContentException,
                        "Invalid chunk attribute type in attribute '" + std::string(attributeName) + "'",
                        offset(kindAt));
        }
    }
    if (tell(in) > limit)
        QUARN_THROW(ContentException, "Chunk attributes reach past the chunk", offset(at));
}

bool BinaryLoadToken::readRootChunk(std::istream& in, RootInfo& info)
{
    unsigned char bytes[8];
    if (!in.read(reinterpret_cast<char*>(bytes), 8))
        return false;
    std::uint64_t code = 0;
    for (int i = 7; i >= 0; --i)
        code = (code << 8) | bytes[i];
    if (code != quarn::core::Identifier("quarn").code())
        return false;
    const std::uint64_t limit = streamEnd(in);
    const std::uint32_t size = take<std::uint32_t>(in);
    const std::uint64_t start = tell(in);
    info.end = start + size;
    if (info.end > limit)
        QUARN_THROW(ContentException, "Invalid root chunk size", offset(start - 4));
    Chunk chunk;
    readChunkAttributes(in, chunk, info.end);
    for (const Chunk::Attribute& attribute : chunk.attributes) {
        const std::string attributeName = attribute.name;
        if (attributeName == "roottype")
            info.rootType = attribute.stringValue();
        else if (attributeName == "rootid")
            info.rootId = static_cast<std::uint32_t>(attribute.intValue());
        else if (attributeName == "numvalues")
            info.numValues = static_cast<std::uint32_t>(attribute.intValue());
        else if (attributeName == "numlinks")
            info.numLinks = static_cast<std::uint32_t>(attribute.intValue());
        else if (attributeName == "revision" && attribute.intValue() != 3)
            QUARN_THROW(ContentException, "Unsupported file format revision, please resave!");
    }
    return true;
}

std::string BinaryLoadToken::readRootType(std::istream& in)
{
    RootInfo info;
    return readRootChunk(in, info) ? info.rootType : std::string();
}

template <class T>
T BinaryLoadToken::take(std::istream& in)
{
    if (!inWindow(in))
        return readValue<T>(in);
    const char* at = m_window->at();
    if (static_cast<std::size_t>(m_window->end() - at) < sizeof(T)) {
        m_window->moveTo(m_window->end());
        in.setstate(std::ios::failbit | std::ios::eofbit);
        throw quarn::io::FileReadException(QUARN_SOURCE_POSITION);
    }
    const auto* bytes = reinterpret_cast<const unsigned char*>(at);
    T value = 0;
    for (std::size_t i = sizeof(T); i-- > 0;)
        value = static_cast<T>((value << 8) | bytes[i]);
    m_window->moveTo(at + sizeof(T));
    return value;
}

std::uint64_t BinaryLoadToken::tell(std::istream& in) const
{
    if (!inWindow(in))
        return position(in);
    if (in.fail())
        throw quarn::io::FileReadException(QUARN_SOURCE_POSITION);
    return m_window->position();
}

void BinaryLoadToken::readText(std::istream& in, std::string& text, std::uint64_t limit)
{
    if (!inWindow(in)) {
        readBinaryString(in, text, limit);
        return;
    }
    const std::uint32_t length = take<std::uint32_t>(in);
    const std::uint64_t at = m_window->position();
    if (at + length > limit)
        QUARN_THROW(ContentException, "Invalid string length " + std::to_string(length), offset(at - 4));
    const char* from = m_window->at();
    if (static_cast<std::uint64_t>(m_window->end() - from) < length) {
        m_window->moveTo(m_window->end());
        in.setstate(std::ios::failbit | std::ios::eofbit);
        throw quarn::io::FileReadException(QUARN_SOURCE_POSITION);
    }
    text.assign(from, length);
    m_window->moveTo(from + length);
}

// The file is parsed from memory: the rest of the stream is read at once and
// every read after that is a pointer compared with the window's end.
unsigned BinaryLoadToken::loadImpl(std::istream& in, std::vector<Value>& values)
{
    MemoryWindow window;
    if (!window.fill(in))
        return loadFrom(in, values);
    std::istream memory(&window);
    struct Detach
    {
        MemoryWindow*& window;
        ~Detach() { window = nullptr; }
    } detach{m_window};
    m_window = &window;
    const unsigned rootId = loadFrom(memory, values);
    in.seekg(static_cast<std::streamoff>(window.position()));
    return rootId;
}

unsigned BinaryLoadToken::loadFrom(std::istream& in, std::vector<Value>& values)
{
    RootInfo info;
    if (!readRootChunk(in, info))
        return 0;
    std::uint64_t at = tell(in);
    if (static_cast<std::int32_t>(info.numValues) <= 0)
        QUARN_THROW(ContentException, "No values found in file!");
    if (info.numValues > (info.end - at) / MIN_VALUE_CHUNK)
        QUARN_THROW(ContentException, "Invalid number of values " + std::to_string(info.numValues));
    values.assign(info.numValues, Value());
    while (at < info.end) {
        if (info.end - at < CHUNK_HEAD)
            QUARN_THROW(ContentException, "Truncated chunk", offset(at));
        const char* chunkName = name(take<std::uint64_t>(in));
        const std::uint32_t size = take<std::uint32_t>(in);
        const std::uint64_t start = tell(in);
        if (size > info.end - start)
            QUARN_THROW(ContentException, "Invalid chunk size", offset(start - 4));
        if (std::string_view(chunkName) == "value")
            loadValue(in, values, start + size);
        at = start + size;
        in.seekg(static_cast<std::streamoff>(at));
    }
    return info.rootId;
}

void BinaryLoadToken::loadValue(std::istream& in, std::vector<Value>& values, std::uint64_t end)
{
    m_limit = end;
    Chunk head("value");
    readChunkAttributes(in, head, end);
    std::string typeName;
    std::uint32_t id = 0;
    for (const Chunk::Attribute& attribute : head.attributes) {
        if (std::string_view(attribute.name) == "type")
            typeName = attribute.stringValue();
        else if (std::string_view(attribute.name) == "id")
            id = static_cast<std::uint32_t>(attribute.intValue());
    }
    if (typeName.empty())
        QUARN_THROW(Chunk::MissingAttributeException, "value", "type");
    if (id < 1 || id > values.size())
        QUARN_THROW(ContentException, "Invalid ID");
    Type* type = m_lookups.findType(typeName, true);
    if (!type)
        // An unknown name is refused like any type a file may not create.
        QUARN_THROW(ContentException, "Type '" + typeName + "' may not be created from a file!");

    std::unique_ptr<Serializer> owned;
    Value value = createValue(type, owned);
    HeldObject hold(value);
    Serializer* serializer = owned.get();
    serializer->loadChunk(in, value, *this, Chunk("value"));
    addPostLoad(value, owned.release());

    const char* previous = "";
    std::uint64_t at = tell(in);
    while (at < end) {
        if (end - at < CHUNK_HEAD)
            QUARN_THROW(ContentException, "Truncated chunk", offset(at));
        const char* chunkName = name(take<std::uint64_t>(in));
        const std::uint32_t size = take<std::uint32_t>(in);
        const std::uint64_t start = tell(in);
        if (size > end - start)
            QUARN_THROW(ContentException, "Invalid chunk size, previous chunk ID was '" + std::string(previous) + "'",
                        offset(start - 4));
        const std::uint64_t subEnd = start + size;
        m_limit = subEnd;
        if (std::string_view(chunkName) == "property") {
            loadProperty(in, value, subEnd);
        } else {
            Chunk chunk(chunkName);
            readChunkAttributes(in, chunk, subEnd);
            serializer->loadChunk(in, value, *this, chunk);
        }
        in.clear();
        in.seekg(static_cast<std::streamoff>(subEnd));
        previous = chunkName;
        at = subEnd;
        m_limit = end;
    }
    storeValue(values, id, value, std::to_string(id));
}

void BinaryLoadToken::loadProperty(std::istream& in, const Value& object, std::uint64_t end)
{
    Chunk chunk("property");
    readChunkAttributes(in, chunk, end);
    std::string propertyName;
    for (const Chunk::Attribute& attribute : chunk.attributes)
        if (std::string_view(attribute.name) == "name")
            propertyName = attribute.stringValue();
    if (propertyName.empty())
        QUARN_THROW(Chunk::MissingAttributeException, "property", "name");
    Type* type = object.effectiveType();
    Property* property = m_lookups.findProperty(object, propertyName);
    if (!property) {
        QUARN_LOG(LOG_WARNING) << "Property '" << propertyName << "' not found in type '" << type->name()
                               << "', skipping!" << std::endl;
        return;
    }
    ContainerAccess access = ContainerAccess::find(*property, object);
    if (access.isMap()) {
        loadMap(in, access, *property, object, end);
        return;
    }
    Type* item = itemType(*property, access);
    const bool atomic = SerializationAnnotation::isAtomicType(item);
    do {
        const std::uint64_t before = tell(in);
        if (atomic)
            loadText(in, item, access, *property, object);
        else
            readLink(in, object, *property);
        const std::uint64_t after = tell(in);
        if (after > end)
            QUARN_THROW(ContentException, "Property '" + propertyName + "' reaches past its chunk", offset(before));
        if (after == before)
            QUARN_THROW(ContentException, "Unreadable item in property '" + propertyName + "'", offset(before));
    } while (access.annotation && tell(in) < end);
}

Value BinaryLoadToken::readItem(std::istream& in, const Type* type)
{
    Value value;
    if (type == quarn::reflect::typeOf<std::string>()) {
        std::string text;
        readText(in, text, m_limit);
        return Value(std::move(text));
    }
    quarn::reflect::ValueReader* reader = type->getReader();
    if (!reader)
        return value;
    readThrough(in, *reader, type, value);
    return value;
}

// Any failure of the reader, or reading past the chunk, is a content error
// at the value's offset.
void BinaryLoadToken::readThrough(std::istream& in, quarn::reflect::ValueReader& reader, const Type* type,
                                  Value& value)
{
    const std::uint64_t at = tell(in);
    try {
        reader.readBinary(in, value);
    } catch (const quarn::core::Exception&) {
        QUARN_THROW(ContentException, "Could not read a value of type '" + type->name() + "'", offset(at));
    }
    if (in.fail() || in.bad() || tell(in) > m_limit)
        QUARN_THROW(ContentException, "Could not read a value of type '" + type->name() + "'", offset(at));
}

void BinaryLoadToken::loadText(std::istream& in, const Type* type, const ContainerAccess& access,
                               const Property& property, const Value& object)
{
    Value value = readItem(in, type);
    if (value.empty())
        return;
    access.store(property, object, value);
}

void BinaryLoadToken::readLink(std::istream& in, const Value& object, const Property& property, const Value* key)
{
    const std::uint64_t at = tell(in);
    if (m_limit < at + 4)
        QUARN_THROW(ContentException, "Could not read ID from link property!");
    const std::uint32_t id = take<std::uint32_t>(in);
    if (id != 0)
        addLink(object, property.name().c_str(), id, key);
}

// A map property holds one "element" chunk per entry: the key as a text
// attribute, the mapped value as the chunk's single item.
void BinaryLoadToken::loadMap(std::istream& in, const ContainerAccess& access, const Property& property,
                              const Value& object, std::uint64_t end)
{
    Type* valueType = itemType(property, access);
    const bool atomic = SerializationAnnotation::isAtomicType(valueType);
    std::uint64_t at = tell(in);
    while (at < end) {
        if (end - at < CHUNK_HEAD)
            QUARN_THROW(ContentException, "Truncated chunk", offset(at));
        const char* chunkName = name(take<std::uint64_t>(in));
        const std::uint32_t size = take<std::uint32_t>(in);
        const std::uint64_t start = tell(in);
        if (size > end - start)
            QUARN_THROW(ContentException, "Invalid chunk size in map property '" + property.name() + "'",
                        offset(start - 4));
        const std::uint64_t entryEnd = start + size;
        if (std::string_view(chunkName) == "element")
            loadMapEntry(in, access, property, object, valueType, atomic, entryEnd);
        in.clear();
        in.seekg(static_cast<std::streamoff>(entryEnd));
        at = entryEnd;
        m_limit = end;
    }
}

void BinaryLoadToken::loadMapEntry(std::istream& in, const ContainerAccess& access, const Property& property,
                                   const Value& object, Type* valueType, bool atomic, std::uint64_t end)
{
    Chunk entry("element");
    readChunkAttributes(in, entry, end);
    const Chunk::Attribute* keyAttribute = nullptr;
    for (const Chunk::Attribute& attribute : entry.attributes)
        if (std::string_view(attribute.name) == "key")
            keyAttribute = &attribute;
    if (!keyAttribute)
        QUARN_THROW(Chunk::MissingAttributeException, "element", "key");
    const Value key(keyAttribute->stringValue());
    m_limit = end;
    if (!atomic) {
        readLink(in, object, property, &key);
        return;
    }
    Value value = readItem(in, valueType);
    if (value.empty())
        return;
    if (!access.annotation->elementSetter())
        QUARN_THROW(quarn::reflect::PropertyWriteException, object, property.name());
    access.annotation->elementSetter()->set(access.target, key, value);
}

void BinaryLoadToken::read(std::istream& in, Value& value)
{
    Type* type = value.effectiveType();
    if (type == quarn::reflect::typeOf<std::string>()) {
        value = readItem(in, type);
        return;
    }
    quarn::reflect::ValueReader* reader = type->getReader();
    if (!reader)
        QUARN_THROW(quarn::core::Exception, "Cannot read values of type '" + value.type()->toString() + "'!");
    readThrough(in, *reader, type, value);
}

void BinaryLoadToken::readPOD(std::istream& in, void* data, unsigned count, const PODLayout& layout)
{
    const std::uint64_t size = static_cast<std::uint64_t>(count) * getPODSize(layout);
    const std::uint64_t at = tell(in);
    if (at + size > m_limit)
        QUARN_THROW(ContentException, "Block of " + std::to_string(size) + " bytes reaches past its chunk",
                    offset(at));
    in.read(static_cast<char*>(data), static_cast<std::streamsize>(size));
    if (in.fail() || in.bad())
        throw quarn::io::FileReadException(QUARN_SOURCE_POSITION);
}

std::uint64_t BinaryLoadToken::podCapacity(std::istream& in, const PODLayout& layout)
{
    const unsigned size = getPODSize(layout);
    const std::uint64_t at = tell(in);
    const std::uint64_t left = at < m_limit ? m_limit - at : 0;
    return size == 0 ? std::numeric_limits<std::uint64_t>::max() : left / size;
}

} // namespace quarn::serialize
