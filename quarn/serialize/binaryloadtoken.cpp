/*
 * Loads the objects of a binary chunk file, from a window of memory if the stream can be read into
 * one and from the stream itself if not. The root chunk gives the end, the number of values and
 * the root id; each value chunk then creates an object and fills it from its sub-chunks. Links are
 * recorded by id while loading, so an object may name one that comes later. m_limit is the end of
 * the chunk being read, and item reads are checked against it, so it must be set before them and
 * put back after a sub-chunk.
 */
#include "quarn/serialize/binaryloadtoken.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <memory>
#include <typeinfo>

#include "quarn/core/logger.h"
#include "quarn/io/binaryio.h"
#include "quarn/reflect/genericvaluereader.h"
#include "quarn/reflect/property.h"
#include "quarn/reflect/propertywriteexception.h"
#include "quarn/reflect/type.h"
#include "quarn/reflect/typeof.h"
#include "quarn/reflect/valuereader.h"
#include "quarn/serialize/binarystring.h"
#include "quarn/serialize/defaultserializer.h"
#include "quarn/serialize/serializationannotation.h"
#include "quarn/serialize/serializer.h"
#include "quarn/serialize/heldobject.h"

namespace quarn::serialize {

using quarn::core::Identifier;
using quarn::io::ContentException;
using quarn::io::readValue;
using quarn::reflect::Property;
using quarn::reflect::Type;
using quarn::reflect::Value;

// Numbers are copied from the file's bytes without swapping, which is right only on a host of the
// same byte order.
static_assert(std::endian::native == std::endian::little, "binary files are read as little-endian memory");

namespace {

constexpr std::uint64_t CHUNK_HEAD = 12;     // name and size
// 8 + 1 + 4 bytes. The space left divided by this bounds an attribute count before the loop trusts
// it: 30 bytes hold at most two attributes.
constexpr std::uint64_t MIN_ATTRIBUTE = 13;  // name, kind and a number or a length
constexpr std::uint64_t MIN_VALUE_CHUNK = 16; // head and attribute count

constexpr Identifier::Code powerOfBase(int exponent)
{
    Identifier::Code result = 1;
    for (int i = 0; i < exponent; ++i)
        result *= Identifier::BASE;
    return result;
}

// A chunk or attribute name as its code, matched the way its decoded text
// would be: the digits after the name's end are not read, and neither are
// digits past the twelfth.
class KnownName
{
public:
    // For "value", five of the twelve digits are the name, the sixth must be the zero that ends it
    // and the last six are free, so m_scale is BASE to the sixth power.
    constexpr explicit KnownName(const char* text) : m_code(Identifier::encodeName(text)), m_scale(1)
    {
        int length = 0;
        while (length < Identifier::MAX_LENGTH && text[length])
            ++length;
        // A name of eleven or twelve characters has no free digits after its end, so the scale
        // stays 1 and only the exact code matches.
        if (length + 1 < Identifier::MAX_LENGTH)
            m_scale = powerOfBase(Identifier::MAX_LENGTH - length - 1);
    }

    // The name's code has zeros after its end, so the codes that decode to
    // it are the m_scale codes from it on.
    bool matches(Identifier::Code code) const
    {
        constexpr Identifier::Code ALL_DIGITS = powerOfBase(Identifier::MAX_LENGTH);
        const Identifier::Code digits = code < ALL_DIGITS ? code : code % ALL_DIGITS;
        // One unsigned comparison tests both ends of the range, because a code below m_code wraps
        // to a huge difference. With m_code 100 and m_scale 10, 105 matches, while 99 and 110 do
        // not.
        return digits - m_code < m_scale;
    }

private:
    Identifier::Code m_code;
    Identifier::Code m_scale;
};

// Encoded at compile time, so the chunk and attribute loops compare numbers and need not decode
// each name to text.
constexpr KnownName NAME_VALUE("value");
constexpr KnownName NAME_PROPERTY("property");
constexpr KnownName NAME_ELEMENT("element");
constexpr KnownName NAME_TYPE("type");
constexpr KnownName NAME_ID("id");
constexpr KnownName NAME_NAME("name");
constexpr KnownName NAME_KEY("key");

// tellg answers -1 on a failed stream, so an earlier failed read is reported here and does not
// turn into a huge position.
std::uint64_t position(std::istream& in)
{
    const std::streamoff at = in.tellg();
    if (at < 0)
        throw quarn::io::FileReadException(QUARN_SOURCE_POSITION);
    return static_cast<std::uint64_t>(at);
}

// Puts the read position back afterwards. An end that cannot be told becomes the largest number,
// which no chunk can exceed.
std::uint64_t streamEnd(std::istream& in)
{
    const std::streamoff at = in.tellg();
    in.seekg(0, std::ios::end);
    const std::streamoff end = in.tellg();
    in.seekg(at);
    return end < 0 ? std::numeric_limits<std::uint64_t>::max() : static_cast<std::uint64_t>(end);
}

// The 32-bit offset is only passed to exceptions, never used to seek.
std::int32_t offset(std::uint64_t at)
{
    return static_cast<std::int32_t>(at);
}

// The conversions of Chunk::Attribute, for attributes that were not copied into one.
Chunk::Attribute copyOf(const char* name, std::uint8_t kind, std::uint32_t number, std::string_view text)
{
    return kind == Chunk::Attribute::KIND_NUMBER ? Chunk::Attribute(name, number)
                                                 : Chunk::Attribute(name, std::string(text));
}

template <class T>
Value numberFrom(const char* bytes)
{
    // Copied because the bytes may lie at any address in the window, where reading through a T
    // pointer could be misaligned.
    T number;
    std::memcpy(&number, bytes, sizeof number);
    return Value(number);
}

Value boolFrom(const char* bytes)
{
    // Any nonzero byte is true. Copying a byte such as 2 straight into a bool would be undefined.
    return Value(*bytes != 0);
}

// The built-in reader of T reads the bytes of T as they are, so the bytes
// can be taken from memory without a stream.
template <class T>
bool plainNumber(const Type* item, const quarn::reflect::ValueReader* reader, Value (*&read)(const char*),
                 unsigned& size)
{
    // Both the type and the exact class of its reader must fit. A type with another reader keeps
    // it, and the caller's pointer and size stay as they were.
    if (item != quarn::reflect::typeOf<T>() || typeid(*reader) != typeid(quarn::reflect::GenericValueReader<T>))
        return false;
    if constexpr (std::is_same_v<T, bool>)
        read = &boolFrom;
    else
        read = &numberFrom<T>;
    size = sizeof(T);
    return true;
}

} // namespace

BinaryLoadToken::BinaryLoadToken() = default;
BinaryLoadToken::~BinaryLoadToken() = default;

const char* BinaryLoadToken::name(Identifier::Code code)
{
    return Identifier::toCString(m_names, code);
}

// Reads one number from the window if `in` is the window's stream, else from the stream.
// Serializers and value readers use the same stream between these calls, so the window must be
// moved past what was taken.
template <class T>
T BinaryLoadToken::take(std::istream& in)
{
    if (!inWindow(in))
        return readValue<T>(in);
    const char* at = m_window->at();
    // Compares the bytes left with the size needed, so no pointer beyond the window's end is ever
    // formed.
    if (static_cast<std::size_t>(m_window->end() - at) < sizeof(T))
        pastWindow(in);
    // Files are little-endian, like this host.
    T value;
    std::memcpy(&value, at, sizeof(T));
    m_window->moveTo(at + sizeof(T));
    return value;
}

// Ends as a stream read that ran out of bytes would: at the end, with the fail and end bits set,
// and by an exception. It never returns, so callers go on without a branch after it.
void BinaryLoadToken::pastWindow(std::istream& in)
{
    m_window->moveTo(m_window->end());
    in.setstate(std::ios::failbit | std::ios::eofbit);
    throw quarn::io::FileReadException(QUARN_SOURCE_POSITION);
}

std::uint64_t BinaryLoadToken::streamPosition(std::istream& in)
{
    return position(in);
}

// Clears the stream's state, as the next chunk is read whatever a reader left.
void BinaryLoadToken::moveTo(std::istream& in, std::uint64_t position)
{
    in.clear();
    // The window's end itself counts as inside, because the last chunk may finish exactly there.
    if (inWindow(in) && position >= m_window->positionOf(m_window->begin()) &&
        position <= m_window->positionOf(m_window->end()))
        m_window->moveTo(m_window->pointerAt(position));
    else
        in.seekg(static_cast<std::streamoff>(position));
}

// In the window, text views the file's bytes and storage stays unused, so the view lasts as long
// as the window. On a stream, text views storage, which must then outlive it.
void BinaryLoadToken::readText(std::istream& in, std::string_view& text, std::string& storage, std::uint64_t limit)
{
    if (!inWindow(in)) {
        readBinaryString(in, storage, limit);
        text = storage;
        return;
    }
    const std::uint32_t length = take<std::uint32_t>(in);
    const std::uint64_t at = m_window->position();
    // The sum is made in 64 bits, so a length near the 32-bit maximum cannot wrap past the check.
    // With the text at 100 and a limit of 120, a length of 20 passes and 21 is refused. The error
    // points at the length field, four bytes back.
    if (at + length > limit)
        QUARN_THROW(ContentException, "Invalid string length " + std::to_string(length), offset(at - 4));
    const char* from = m_window->at();
    if (static_cast<std::uint64_t>(m_window->end() - from) < length)
        pastWindow(in);
    text = std::string_view(from, length);
    m_window->moveTo(from + length);
}

// Replaces the attributes of the chunk read before. On a stream their texts go too, so anything
// needed after the next call must be copied first.
void BinaryLoadToken::readAttributes(std::istream& in, std::uint64_t limit)
{
    m_attributes.clear();
    if (inWindow(in)) {
        readAttributesInWindow(in, limit);
        return;
    }
    m_streamTexts.clear();
    const std::uint32_t count = take<std::uint32_t>(in);
    const std::uint64_t at = tell(in);
    // The position is compared first, since limit - at would wrap if the count itself already lay
    // past the chunk.
    if (at > limit || count > (limit - at) / MIN_ATTRIBUTE)
        QUARN_THROW(ContentException, "Invalid chunk attribute count " + std::to_string(count), offset(at - 4));
    for (std::uint32_t i = 0; i < count; ++i) {
        const Identifier::Code attributeName = take<std::uint64_t>(in);
        const std::uint64_t kindAt = tell(in);
        const std::uint8_t kind = take<std::uint8_t>(in);
        if (kind == Chunk::Attribute::KIND_NUMBER) {
            m_attributes.push_back(Attribute{attributeName, kind, take<std::uint32_t>(in), {}});
        } else if (kind == Chunk::Attribute::KIND_TEXT) {
            std::string_view text;
            std::string unused;
            readText(in, text, inWindow(in) ? unused : m_streamTexts.emplace_back(), limit);
            m_attributes.push_back(Attribute{attributeName, kind, 0, text});
        } else {
            QUARN_THROW(ContentException,
                        "Invalid chunk attribute type in attribute '" + std::string(name(attributeName)) + "'",
                        offset(kindAt));
        }
    }
    // Names, kinds and numbers are not checked against the chunk one by one, so the end of the
    // whole list is checked here.
    if (tell(in) > limit)
        QUARN_THROW(ContentException, "Chunk attributes reach past the chunk", offset(at));
}

// The same reads and checks by pointer, each attribute handed to `visit`,
// which answers whether to go on. With REPORT a failed check throws as the
// stream read does; without, the answer is false and the window stays
// where it was. The window moves once, past the attributes.
template <bool REPORT, class Visit>
bool BinaryLoadToken::scanAttributes(std::istream& in, std::uint64_t limit, Visit&& visit)
{
    const char* at = m_window->at();
    const char* const end = m_window->end();
    // Stream positions by pointer arithmetic on locals.
    const char* const origin = at;
    const std::uint64_t originPosition = m_window->position();
    auto positionOf = [&](const char* pointer) { return originPosition + static_cast<std::uint64_t>(pointer - origin); };
    // With REPORT the missing bytes throw, so only the silent form ever sees false.
    auto have = [&](std::size_t size) {
        if (static_cast<std::size_t>(end - at) >= size)
            return true;
        if constexpr (REPORT)
            pastWindow(in);
        return false;
    };
    auto load = [&]<class T>(T& value) {
        std::memcpy(&value, at, sizeof(T));
        at += sizeof(T);
    };
    std::uint32_t count;
    if (!have(sizeof count))
        return false;
    load(count);
    // A stream that has already failed must refuse the read, which copying from memory would not
    // notice by itself.
    if (in.fail()) {
        if constexpr (REPORT)
            throw quarn::io::FileReadException(QUARN_SOURCE_POSITION);
        return false;
    }
    const std::uint64_t first = positionOf(at);
    if (first > limit || count > (limit - first) / MIN_ATTRIBUTE) {
        if constexpr (REPORT)
            QUARN_THROW(ContentException, "Invalid chunk attribute count " + std::to_string(count), offset(first - 4));
        return false;
    }
    for (std::uint32_t i = 0; i < count; ++i) {
        // The unused field stays zero or empty, so a visitor may look at number and text whatever
        // the kind is.
        Attribute attribute{0, 0, 0, {}};
        if (!have(sizeof attribute.name))
            return false;
        load(attribute.name);
        const std::uint64_t kindAt = positionOf(at);
        if (!have(sizeof attribute.kind))
            return false;
        load(attribute.kind);
        if (attribute.kind == Chunk::Attribute::KIND_NUMBER) {
            if (!have(sizeof attribute.number))
                return false;
            load(attribute.number);
        } else if (attribute.kind == Chunk::Attribute::KIND_TEXT) {
            std::uint32_t length;
            if (!have(sizeof length))
                return false;
            load(length);
            const std::uint64_t textAt = positionOf(at);
            if (textAt + length > limit) {
                if constexpr (REPORT)
                    QUARN_THROW(ContentException, "Invalid string length " + std::to_string(length),
                                offset(textAt - 4));
                return false;
            }
            if (!have(length))
                return false;
            attribute.text = std::string_view(at, length);
            at += length;
        } else {
            if constexpr (REPORT)
                QUARN_THROW(ContentException,
                            "Invalid chunk attribute type in attribute '" + std::string(name(attribute.name)) + "'",
                            offset(kindAt));
            return false;
        }
        // A visitor that refuses ends the scan before the window has moved, so the same attributes
        // can be read again.
        if (!visit(attribute))
            return false;
    }
    if (positionOf(at) > limit) {
        if constexpr (REPORT) {
            // The window is moved before the exception, so the position is left behind the
            // attributes, as after the stream read.
            m_window->moveTo(at);
            QUARN_THROW(ContentException, "Chunk attributes reach past the chunk", offset(first));
        }
        return false;
    }
    m_window->moveTo(at);
    return true;
}

void BinaryLoadToken::readAttributesInWindow(std::istream& in, std::uint64_t limit)
{
    // The result can be ignored: this visitor never refuses, and a failed check throws.
    scanAttributes<true>(in, limit, [this](const Attribute& attribute) {
        m_attributes.push_back(attribute);
        return true;
    });
}

// Serializers are handed a Chunk, so the attributes read last are copied into one. The property
// path works on m_attributes directly and spares these copies.
Chunk BinaryLoadToken::attributeChunk(const char* chunkName)
{
    Chunk chunk(chunkName);
    chunk.attributes.reserve(m_attributes.size());
    for (const Attribute& attribute : m_attributes)
        chunk.attributes.push_back(copyOf(name(attribute.name), attribute.kind, attribute.number, attribute.text));
    return chunk;
}

// Answers false for a stream shorter than eight bytes or with another leading name, which callers
// take as a different format. Once the name fits, a bad size, attribute or revision throws.
bool BinaryLoadToken::readRootChunk(std::istream& in, RootInfo& info)
{
    unsigned char bytes[8];
    if (!in.read(reinterpret_cast<char*>(bytes), 8))
        return false;
    // The first byte ends up lowest: bytes 01 02 followed by zeros give 0x0201.
    std::uint64_t code = 0;
    for (int i = 7; i >= 0; --i)
        code = (code << 8) | bytes[i];
    if (code != Identifier("quarn").code())
        return false;
    const std::uint64_t limit = streamEnd(in);
    const std::uint32_t size = take<std::uint32_t>(in);
    const std::uint64_t start = tell(in);
    info.end = start + size;
    // From here on info.end can serve as a limit, since it lies within the stream.
    if (info.end > limit)
        QUARN_THROW(ContentException, "Invalid root chunk size", offset(start - 4));
    readAttributes(in, info.end);
    // Attributes may come in any order, and unknown ones are passed over. Those not given leave
    // their RootInfo fields as they were, and a file without a revision is accepted.
    for (const Attribute& read : m_attributes) {
        const Chunk::Attribute attribute = copyOf("", read.kind, read.number, read.text);
        const std::string_view attributeName = name(read.name);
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

// Reads no further than the root chunk's attributes and creates no object. A stream in another
// format gives an empty string.
std::string BinaryLoadToken::readRootType(std::istream& in)
{
    RootInfo info;
    return readRootChunk(in, info) ? info.rootType : std::string();
}

// The file is parsed from memory: the rest of the stream is read at once and
// every read after that is a pointer compared with the window's end.
unsigned BinaryLoadToken::loadImpl(std::istream& in, std::vector<Value>& values)
{
    MemoryWindow window;
    // If the window cannot be filled, the same parser runs on the stream, and each read takes its
    // stream branch.
    if (!window.fill(in))
        return loadFrom(in, values);
    std::istream memory(&window);
    // m_window points to a local, so it must be cleared even when loading throws; otherwise a
    // later read would compare its stream with a window that is gone.
    struct Detach
    {
        MemoryWindow*& window;
        ~Detach() { window = nullptr; }
    } detach{m_window};
    m_window = &window;
    const unsigned rootId = loadFrom(memory, values);
    // Filling the window used up the caller's stream, so it is set to the place where parsing
    // stopped.
    in.seekg(static_cast<std::streamoff>(window.position()));
    return rootId;
}

// Returns the root's id, or 0 if the stream does not begin with a root chunk.
unsigned BinaryLoadToken::loadFrom(std::istream& in, std::vector<Value>& values)
{
    RootInfo info;
    if (!readRootChunk(in, info))
        return 0;
    std::uint64_t at = tell(in);
    // Seen as signed, this refuses zero and also counts of 2^31 and above.
    if (static_cast<std::int32_t>(info.numValues) <= 0)
        QUARN_THROW(ContentException, "No values found in file!");
    // Checked before the slots are allocated: with 160 bytes left there can be at most ten values.
    if (info.numValues > (info.end - at) / MIN_VALUE_CHUNK)
        QUARN_THROW(ContentException, "Invalid number of values " + std::to_string(info.numValues));
    // Every declared value gets an empty slot at once, so chunks may come in any order of id.
    values.assign(info.numValues, Value());
    // A link takes at least four bytes; one per value chunk is the most
    // reserved, so a false count cannot claim much more than the file's size.
    reserve(info.numValues, std::min<std::uint64_t>(info.numLinks, (info.end - at) / MIN_VALUE_CHUNK));
    while (at < info.end) {
        if (info.end - at < CHUNK_HEAD)
            QUARN_THROW(ContentException, "Truncated chunk", offset(at));
        const Identifier::Code chunkName = take<std::uint64_t>(in);
        const std::uint32_t size = take<std::uint32_t>(in);
        const std::uint64_t start = tell(in);
        if (size > info.end - start)
            QUARN_THROW(ContentException, "Invalid chunk size", offset(start - 4));
        // Other chunks are not an error; they are stepped over by their size.
        if (NAME_VALUE.matches(chunkName))
            loadValue(in, values, start + size);
        // The next chunk is found from the size in the file and not from where the reader stopped,
        // so unread bytes cannot shift the chunks after it.
        at = start + size;
        moveTo(in, at);
    }
    return info.rootId;
}

// Tries the type used last, then the known plans, then the type lookup, so a run of values of one
// type costs one string comparison each. Null means the type was not found, and that answer is not
// kept.
BinaryLoadToken::TypePlan* BinaryLoadToken::typePlan(std::string_view typeName)
{
    if (m_lastType && m_lastType->name == typeName)
        return m_lastType;
    auto known = m_typePlans.find(typeName);
    if (known != m_typePlans.end())
        return m_lastType = known->second.get();
    const std::string text(typeName);
    Type* type = m_lookups.findType(text, true);
    if (!type)
        return nullptr;
    auto plan = std::make_unique<TypePlan>();
    plan->name = text;
    plan->type = type;
    plan->serializable = isSerializableType(type);
    plan->prototype = Serializer::getSerializer(type->identity());
    plan->extended = LookupCache::dependsOnObject(type);
    // The map owns each plan through a pointer, so m_lastType stays valid when the map grows.
    return m_lastType = m_typePlans.emplace(text, std::move(plan)).first->second.get();
}

// Reads the attributes, creates the object, lets its own serializer read first, then takes the
// sub-chunks in file order. The object is stored under its id only at the end.
void BinaryLoadToken::loadValue(std::istream& in, std::vector<Value>& values, std::uint64_t end)
{
    m_limit = end;
    readAttributes(in, end);
    std::string_view typeName;
    bool typeIsNumber = false;
    std::uint32_t typeNumber = 0;
    std::uint32_t id = 0;
    // If an attribute is given twice, the last one counts.
    for (const Attribute& attribute : m_attributes) {
        if (NAME_TYPE.matches(attribute.name)) {
            typeIsNumber = attribute.kind == Chunk::Attribute::KIND_NUMBER;
            typeName = attribute.text;
            typeNumber = attribute.number;
        } else if (NAME_ID.matches(attribute.name)) {
            id = static_cast<std::uint32_t>(
                attribute.kind == Chunk::Attribute::KIND_NUMBER
                    ? static_cast<int>(attribute.number)
                    : copyOf("", attribute.kind, attribute.number, attribute.text).intValue());
        }
    }
    // A number given as the type is its decimal text.
    const std::string numberText = typeIsNumber ? Chunk::Attribute("", typeNumber).stringValue() : std::string();
    if (typeIsNumber)
        typeName = numberText;
    if (typeName.empty())
        QUARN_THROW(Chunk::MissingAttributeException, "value", "type");
    // Ids start at 1 and go up to the number of values. A chunk without an id still has 0 here and
    // is refused too.
    if (id < 1 || id > values.size())
        QUARN_THROW(ContentException, "Invalid ID");
    TypePlan* found = typePlan(typeName);
    if (!found)
        // An unknown name is refused like any type a file may not create.
        QUARN_THROW(ContentException, "Type '" + std::string(typeName) + "' may not be created from a file!");
    TypePlan& plan = *found;

    // Types without a serializer of their own share the default one, which
    // reads nothing from a chunk and does nothing after the load.
    std::unique_ptr<Serializer> owned;
    // Each object gets its own clone of the prototype, because the clone is kept for the work
    // after the load and may hold that object's state.
    if (plan.prototype && plan.serializable)
        owned.reset(plan.prototype->clone());
    else if (!m_defaultSerializer)
        m_defaultSerializer = std::make_unique<DefaultSerializer>();
    Serializer* serializer = owned ? owned.get() : m_defaultSerializer.get();
    const bool ownSerializer = owned != nullptr;
    Value value = createValue(plan.type, plan.serializable, *serializer);
    HeldObject hold(value);
    if (owned) {
        // The serializer reads straight behind the attributes, before any sub-chunk. That is why
        // the position of the first sub-chunk is taken only further down.
        serializer->loadChunk(in, value, *this, Chunk("value"));
        // The post-load list takes over ownership, while the plain pointer above stays in use for
        // the sub-chunks.
        addPostLoad(value, owned.release());
    }

    // The shared default serializer never replaces the object, so its links
    // can name it by id; a serializer of its own might.
    m_ownerId = ownSerializer ? 0 : id;
    // Clears the id on every way out, exceptions included, so that no later link is recorded under
    // this object.
    struct OwnerReset
    {
        std::uint32_t& id;
        ~OwnerReset() { id = 0; }
    } resetOwner{m_ownerId};
    // A type whose properties depend on the object, or an object of another
    // type than its chunk names, has its properties looked up every time.
    bool planned = !plan.extended && value.effectiveType() == plan.type;
    bool hasPrevious = false;
    Identifier::Code previous = 0;
    std::uint64_t at = tell(in);
    while (at < end) {
        if (end - at < CHUNK_HEAD)
            QUARN_THROW(ContentException, "Truncated chunk", offset(at));
        const Identifier::Code chunkName = take<std::uint64_t>(in);
        const std::uint32_t size = take<std::uint32_t>(in);
        const std::uint64_t start = tell(in);
        // The head check above guarantees that start is not past end, so the subtraction cannot
        // wrap. With a chunk head at 100 and an end of 130, start is 112 and the largest size
        // accepted is 18.
        if (size > end - start)
            QUARN_THROW(ContentException,
                        "Invalid chunk size, previous chunk ID was '" +
                            (hasPrevious ? Identifier::decodeCode(previous) : std::string()) + "'",
                        offset(start - 4));
        const std::uint64_t subEnd = start + size;
        // Narrowed to the sub-chunk so that no item can read into the next one; it is widened
        // again at the end of the loop.
        m_limit = subEnd;
        if (NAME_PROPERTY.matches(chunkName)) {
            loadProperty(in, plan, planned, value, subEnd);
        } else {
            // A chunk that is not a property goes to the serializer, which gets its attributes
            // ready made and the stream placed on its content.
            readAttributes(in, subEnd);
            serializer->loadChunk(in, value, *this, attributeChunk(name(chunkName)));
            // A serializer may replace the object.
            planned = !plan.extended && value.effectiveType() == plan.type;
        }
        moveTo(in, subEnd);
        hasPrevious = true;
        previous = chunkName;
        at = subEnd;
        m_limit = end;
    }
    // If anything above throws, the half-filled object is never put in its slot.
    storeValue(values, id, std::move(value));
}

// Rebuilds for this object what ContainerAccess::find worked out when the plan was made. When the
// annotation belongs to the property's value, the target is that value, fetched anew from each
// object; otherwise it is the object itself.
ContainerAccess BinaryLoadToken::PropertyPlan::access(const Value& object) const
{
    ContainerAccess access;
    access.annotation = annotation;
    if (annotation)
        access.target = valueContainer ? property->getValue(object) : object;
    return access;
}

// Answers the reflection questions about a property once, so that later items only test flags and
// pointers. The object serves to find the container; the plan keeps no reference to it.
BinaryLoadToken::PropertyPlan BinaryLoadToken::makePlan(Property& property, const Value& object) const
{
    PropertyPlan plan;
    plan.property = &property;
    const ContainerAccess access = ContainerAccess::find(property, object);
    plan.annotation = access.annotation;
    plan.valueContainer = access.annotation && !property.getContainerAnnotation();
    plan.map = access.isMap();
    plan.item = itemType(property, access);
    plan.atomic = SerializationAnnotation::isAtomicType(plan.item);
    // Items that are not atomic are read as links, so they need no reader.
    if (!plan.atomic || !plan.item)
        return plan;
    plan.text = plan.item == quarn::reflect::typeOf<std::string>();
    plan.reader = plan.text ? nullptr : plan.item->getReader();
    // The chain stops at the first type that fits. If none does, number stays unset and the item
    // goes through its reader.
    if (plan.reader)
        plainNumber<int>(plan.item, plan.reader, plan.number, plan.numberSize) ||
            plainNumber<unsigned>(plan.item, plan.reader, plan.number, plan.numberSize) ||
            plainNumber<float>(plan.item, plan.reader, plan.number, plan.numberSize) ||
            plainNumber<double>(plan.item, plan.reader, plan.number, plan.numberSize) ||
            plainNumber<bool>(plan.item, plan.reader, plan.number, plan.numberSize) ||
            plainNumber<short>(plan.item, plan.reader, plan.number, plan.numberSize) ||
            plainNumber<unsigned short>(plan.item, plan.reader, plan.number, plan.numberSize) ||
            plainNumber<long long>(plan.item, plan.reader, plan.number, plan.numberSize) ||
            plainNumber<unsigned long long>(plan.item, plan.reader, plan.number, plan.numberSize);
    return plan;
}

const BinaryLoadToken::PropertyPlan* BinaryLoadToken::propertyPlan(TypePlan& typePlan, const Value& object,
                                                                    std::string_view propertyName)
{
    const std::size_t count = typePlan.properties.size();
    // The search starts behind the last hit, so objects that list their properties in the same
    // order match at the first comparison. With plans A, B, C and next at 1 it tries B, C, A.
    // Without plans the loop does not run, so there is no division by zero.
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t index = (typePlan.next + i) % count;
        if (typePlan.properties[index]->name == propertyName) {
            typePlan.next = index + 1;
            return &typePlan.properties[index]->plan;
        }
    }
    // Names found nowhere are not kept: they are asked again, like the cache's.
    const std::string text(propertyName);
    Property* property = m_lookups.findProperty(object, text);
    if (!property)
        return nullptr;
    // Each plan is a separate allocation, so the address returned stays good when the list grows.
    typePlan.properties.push_back(std::make_unique<NamedPlan>(NamedPlan{text, makePlan(*property, object)}));
    // count is the size before the addition, so this is one past the new plan and wraps to the
    // first at the next search.
    typePlan.next = count + 1;
    return &typePlan.properties.back()->plan;
}

// A property chunk's attributes are read in place when they pass the checks
// readAttributes makes and name the property by a text: only that text is
// kept (a file names the item type beside it). Anything else is left to
// readAttributes, which reports what is wrong.
bool BinaryLoadToken::readNameOnly(std::istream& in, std::uint64_t limit, std::string_view& text)
{
    if (!inWindow(in))
        return false;
    // A successful scan moves the window past the attributes, so the start is kept in case there
    // was no name among them.
    const char* const start = m_window->at();
    bool named = false;
    const bool read = scanAttributes<false>(in, limit, [&](const Attribute& attribute) {
        if (!NAME_NAME.matches(attribute.name))
            return true;
        // A number given as the name is spelt out the general way.
        if (attribute.kind != Chunk::Attribute::KIND_TEXT)
            return false;
        text = attribute.text;
        named = true;
        return true;
    });
    // The attributes were sound but none was a name. Going back lets readAttributes start at the
    // count again.
    if (read && !named)
        m_window->moveTo(start);
    return read && named;
}

void BinaryLoadToken::loadProperty(std::istream& in, TypePlan& typePlan, bool planned, const Value& object,
                                   std::uint64_t end)
{
    // The name may be a view of the window, of the attribute texts or of numberText, so numberText
    // is declared out here to outlive it.
    std::string_view propertyName;
    std::string numberText;
    if (!readNameOnly(in, end, propertyName)) {
        readAttributes(in, end);
        for (const Attribute& attribute : m_attributes) {
            if (!NAME_NAME.matches(attribute.name))
                continue;
            if (attribute.kind == Chunk::Attribute::KIND_NUMBER) {
                numberText = Chunk::Attribute("", attribute.number).stringValue();
                propertyName = numberText;
            } else {
                propertyName = attribute.text;
            }
        }
    }
    // Catches both a missing name and an empty one, whichever way the attributes were read.
    if (propertyName.empty())
        QUARN_THROW(Chunk::MissingAttributeException, "property", "name");
    PropertyPlan unplanned;
    const PropertyPlan* plan = nullptr;
    // A planned object can use the plans kept for its type. Any other gets a plan made for this
    // call alone, since the next object may have different properties.
    if (planned) {
        plan = propertyPlan(typePlan, object, propertyName);
    } else if (Property* property = m_lookups.findProperty(object, std::string(propertyName))) {
        unplanned = makePlan(*property, object);
        plan = &unplanned;
    }
    if (!plan) {
        QUARN_LOG(LOG_WARNING) << "Property '" << propertyName << "' not found in type '"
                               << object.effectiveType()->name() << "', skipping!" << std::endl;
        // Nothing of the chunk's content has been read; the caller steps over it by its size.
        return;
    }
    const Property& property = *plan->property;
    const ContainerAccess access = plan->access(object);
    if (plan->map) {
        loadMap(in, *plan, access, object, end);
        return;
    }
    // A plain property holds one item; a container as many as its chunk
    // holds, none included.
    for (bool first = true; access.annotation ? tell(in) < end : first; first = false) {
        const std::uint64_t before = tell(in);
        if (plan->atomic)
            loadItem(in, *plan, access, object);
        else
            readLink(in, object, property);
        const std::uint64_t after = tell(in);
        if (after > end)
            QUARN_THROW(ContentException, "Property '" + std::string(propertyName) + "' reaches past its chunk",
                        offset(before));
        // An item type without a reader takes no bytes, and in a container that would repeat
        // forever, so standing still is an error.
        if (after == before)
            QUARN_THROW(ContentException, "Unreadable item in property '" + std::string(propertyName) + "'",
                        offset(before));
    }
}

// Plain numbers come straight from memory, texts through readText and the rest through the type's
// reader. Without a reader the value comes back empty and the stream has not moved.
Value BinaryLoadToken::readItem(std::istream& in, const PropertyPlan& plan)
{
    if (plan.number && inWindow(in)) {
        // The checks of readThrough, without a stream between.
        const std::uint64_t position = tell(in);
        const char* at = m_window->at();
        // Two ends matter: the window's, which bounds the memory, and the chunk's, which may come
        // earlier.
        if (static_cast<std::size_t>(m_window->end() - at) < plan.numberSize ||
            position + plan.numberSize > m_limit)
            QUARN_THROW(ContentException, "Could not read a value of type '" + plan.item->name() + "'",
                        offset(position));
        m_window->moveTo(at + plan.numberSize);
        return plan.number(at);
    }
    if (plan.text) {
        std::string storage;
        std::string_view text;
        readText(in, text, storage, m_limit);
        // A text in the window is only a view and must be copied; one from a stream already sits
        // in storage and can be moved.
        return inWindow(in) ? Value(std::string(text)) : Value(std::move(storage));
    }
    Value value;
    if (plan.reader)
        readThrough(in, *plan.reader, plan.item, value);
    return value;
}

// Makes a minimal plan for a type that has none. Its number stays unset, so numbers go through
// their reader too.
Value BinaryLoadToken::readItem(std::istream& in, const Type* type)
{
    PropertyPlan plan;
    plan.item = const_cast<Type*>(type);
    plan.text = type == quarn::reflect::typeOf<std::string>();
    plan.reader = plan.text ? nullptr : type->getReader();
    return readItem(in, plan);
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
    // A reader may fail without throwing, by the stream's state alone, or succeed by taking bytes
    // that belong to the next chunk.
    if (in.fail() || in.bad() || tell(in) > m_limit)
        QUARN_THROW(ContentException, "Could not read a value of type '" + type->name() + "'", offset(at));
}

void BinaryLoadToken::loadItem(std::istream& in, const PropertyPlan& plan, const ContainerAccess& access,
                               const Value& object)
{
    Value value = readItem(in, plan);
    // An empty value is not stored, so the property keeps what it had.
    if (value.empty())
        return;
    access.store(*plan.property, object, value);
}

// Only records the link, as the object with that id may not be loaded yet. The key is given for
// map entries and is null otherwise.
void BinaryLoadToken::readLink(std::istream& in, const Value& object, const Property& property, const Value* key)
{
    const std::uint64_t at = tell(in);
    if (m_limit < at + 4)
        QUARN_THROW(ContentException, "Could not read ID from link property!");
    // An id of 0 means no object: its four bytes are consumed and nothing is recorded.
    const std::uint32_t id = take<std::uint32_t>(in);
    // While the owner's id is set, the link names its owner by id; otherwise it names the object
    // itself.
    if (id != 0 && m_ownerId)
        addLink(m_ownerId, property, id, key);
    else if (id != 0)
        addLink(object, property, id, key);
}

// A map property holds one "element" chunk per entry: the key as a text
// attribute, the mapped value as the chunk's single item.
void BinaryLoadToken::loadMap(std::istream& in, const PropertyPlan& plan, const ContainerAccess& access,
                              const Value& object, std::uint64_t end)
{
    std::uint64_t at = tell(in);
    while (at < end) {
        if (end - at < CHUNK_HEAD)
            QUARN_THROW(ContentException, "Truncated chunk", offset(at));
        const Identifier::Code chunkName = take<std::uint64_t>(in);
        const std::uint32_t size = take<std::uint32_t>(in);
        const std::uint64_t start = tell(in);
        if (size > end - start)
            QUARN_THROW(ContentException, "Invalid chunk size in map property '" + plan.property->name() + "'",
                        offset(start - 4));
        const std::uint64_t entryEnd = start + size;
        // Chunks with other names inside a map are skipped, not refused.
        if (NAME_ELEMENT.matches(chunkName))
            loadMapEntry(in, plan, access, object, entryEnd);
        moveTo(in, entryEnd);
        at = entryEnd;
        // The entry narrowed the limit to its own end, so it is set back for the next one.
        m_limit = end;
    }
}

void BinaryLoadToken::loadMapEntry(std::istream& in, const PropertyPlan& plan, const ContainerAccess& access,
                                   const Value& object, std::uint64_t end)
{
    readAttributes(in, end);
    // Points into m_attributes, so the key is copied out before anything can read attributes
    // again. If there are several keys, the last one counts.
    const Attribute* keyAttribute = nullptr;
    for (const Attribute& attribute : m_attributes)
        if (NAME_KEY.matches(attribute.name))
            keyAttribute = &attribute;
    if (!keyAttribute)
        QUARN_THROW(Chunk::MissingAttributeException, "element", "key");
    // A key stored as a number becomes its decimal text, so the setter always gets a string.
    const Value key(copyOf("", keyAttribute->kind, keyAttribute->number, keyAttribute->text).stringValue());
    m_limit = end;
    if (!plan.atomic) {
        readLink(in, object, *plan.property, &key);
        return;
    }
    Value value = readItem(in, plan);
    if (value.empty())
        return;
    // Asked only once there is something to store, so entries without a value do not need a
    // setter.
    if (!access.annotation->elementSetter())
        QUARN_THROW(quarn::reflect::PropertyWriteException, object, plan.property->name());
    access.annotation->elementSetter()->set(access.target, key, value);
}

// The value must already have the wanted type when it comes in, since that type picks the reader.
// Strings are read apart, with their length checked against the chunk.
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
    // Widened before the multiplication: 2^30 elements of 12 bytes are 12884901888 bytes, which
    // would wrap in 32 bits and slip past the check below.
    const std::uint64_t size = static_cast<std::uint64_t>(count) * getPODSize(layout);
    const std::uint64_t at = tell(in);
    if (at + size > m_limit)
        QUARN_THROW(ContentException, "Block of " + std::to_string(size) + " bytes reaches past its chunk",
                    offset(at));
    // The bytes go to data unconverted, and data must have room for count elements of the layout.
    in.read(static_cast<char*>(data), static_cast<std::streamsize>(size));
    if (in.fail() || in.bad())
        throw quarn::io::FileReadException(QUARN_SOURCE_POSITION);
}

// Tells how many whole elements the rest of the chunk can hold, so a caller can test a count
// before allocating. With 100 bytes left and elements of 12 bytes the answer is 8.
std::uint64_t BinaryLoadToken::podCapacity(std::istream& in, const PODLayout& layout)
{
    const unsigned size = getPODSize(layout);
    const std::uint64_t at = tell(in);
    // A position already past the limit leaves 0 bytes, where a bare subtraction would wrap.
    const std::uint64_t left = at < m_limit ? m_limit - at : 0;
    // Elements of size zero take no room, so they have no bound and must not be divided by.
    return size == 0 ? std::numeric_limits<std::uint64_t>::max() : left / size;
}

} // namespace quarn::serialize
