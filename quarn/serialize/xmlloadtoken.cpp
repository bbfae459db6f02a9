/*
 * Turns an XML save into a list of values. readRootType parses the stream and keeps the tree only
 * when the root names its type; loadImpl works from that tree, parsing first if none is kept. Each
 * child of the root goes through loadValue, which creates the value, lets a custom serializer read
 * its chunks and fills the properties. A property's text is tried without a stream first and then
 * with one, while maps take their entries from child elements. References between values are
 * numeric IDs handed to addLink, where 0 means no link.
 */
#include "quarn/serialize/xmlloadtoken.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <sstream>
#include <typeinfo>

#include "quarn/core/logger.h"
#include "quarn/core/refcounted.h"
#include "quarn/io/binaryioexception.h"
#include "quarn/reflect/genericvaluereader.h"
#include "quarn/reflect/property.h"
#include "quarn/reflect/propertywriteexception.h"
#include "quarn/reflect/type.h"
#include "quarn/reflect/typeof.h"
#include "quarn/reflect/valuereader.h"
#include "quarn/serialize/containeraccess.h"
#include "quarn/serialize/defaultserializer.h"
#include "quarn/serialize/heldobject.h"
#include "quarn/serialize/plainnumber.h"
#include "quarn/serialize/serializationannotation.h"
#include "quarn/serialize/serializer.h"

namespace quarn::serialize {

using quarn::io::ContentException;
using quarn::reflect::Property;
using quarn::reflect::Type;
using quarn::reflect::Value;

namespace {

using Element = XMLLoadTree::Element;

// An attribute's text; empty when the element has no attribute of that name.
const char* attributeText(const XMLLoadTree& tree, const Element& element, const char* name)
{
    // An absent attribute and an empty one look the same to callers of this helper. Where the
    // difference matters, as for "roottype" and "key", the tree is asked directly and the result
    // compared with null.
    const char* text = tree.attribute(element, name);
    return text ? text : "";
}

// A decimal number of an attribute; absent or unreadable texts give 0.
std::uint64_t parseNumber(const char* text)
{
    std::string_view plain(text);
    long long number = 0;
    if (!readPlainNumber(plain, number)) {
        // Whatever is not plain, the stream decides.
        std::istringstream in(text);
        // Extraction stops at the first character that does not fit, so "12 abc" gives 12, while a
        // number too large for long long fails and gives 0.
        if (!(in >> number))
            return 0;
    }
    // Negative numbers also become 0. Callers can therefore treat 0 as "no usable number" and need
    // no sign check before comparing with unsigned sizes.
    return number < 0 ? 0 : static_cast<std::uint64_t>(number);
}

std::size_t countChildElements(const XMLLoadTree& tree, const Element& element)
{
    // Counts direct children of any name by walking the sibling chain, so the cost grows with
    // their number.
    std::size_t count = 0;
    for (const Element* child = tree.firstChild(element); child; child = tree.nextSibling(*child))
        ++count;
    return count;
}

// A chunk that carries an element's attributes, ordered by name as a custom
// serializer has always seen them; its names point into the tree, which
// outlives the chunk.
Chunk chunkOf(const XMLLoadTree& tree, const Element& element, const char* name)
{
    Chunk chunk(name);
    const XMLLoadTree::Attribute* attributes = tree.attributes(element);
    for (std::uint32_t i = 0; i < element.attributeCount; ++i) {
        const XMLLoadTree::Attribute& attribute = attributes[i];
        auto same = std::find_if(chunk.attributes.begin(), chunk.attributes.end(), [&](const Chunk::Attribute& a) {
            return std::strcmp(a.name, attribute.name) == 0;
        });
        // When a name occurs twice the later text replaces the earlier one, so the chunk holds one
        // entry per name.
        if (same != chunk.attributes.end())
            same->text = attribute.value;
        else
            chunk.attributes.emplace_back(attribute.name, attribute.value);
    }
    std::sort(chunk.attributes.begin(), chunk.attributes.end(),
              [](const Chunk::Attribute& a, const Chunk::Attribute& b) { return std::strcmp(a.name, b.name) < 0; });
    return chunk;
}

// The default serializer reads nothing from a chunk; handing it one would
// only cost a stream and a copy of the attributes.
bool readsChunks(const Serializer& serializer)
{
    // typeid compares the exact dynamic type. A class derived from DefaultSerializer therefore
    // counts as custom and does get its chunks.
    return typeid(serializer) != typeid(DefaultSerializer);
}

void loadChunkText(Serializer& serializer, const XMLLoadTree& tree, const Element& element, const char* name,
                   Value& value, LoadToken& token)
{
    // Each chunk gets a fresh stream over its own element's text, so a serializer that stops early
    // or fails on one chunk does not disturb the next.
    std::istringstream text(element.text);
    serializer.loadChunk(text, value, token, chunkOf(tree, element, name));
}

// True when only blanks are left: the item loop ends there.
bool atEnd(std::istream& in)
{
    in >> std::ws;
    // Skipping blanks can itself reach the end and set eofbit. That is tested first, because peek
    // on such a stream would set failbit too.
    return in.eof() || in.peek() == std::char_traits<char>::eof();
}

template <class T>
bool readPlainValue(std::string_view& text, Value& value)
{
    T number{};
    if (!readPlainNumber(text, number))
        return false;
    // The value is assigned only after a successful parse; on failure the caller's value stays as
    // it was.
    value = Value(number);
    return true;
}

} // namespace

XMLLoadToken::XMLLoadToken() = default;

XMLLoadToken::~XMLLoadToken() = default;

std::string XMLLoadToken::readRootType(std::istream& in)
{
    // Looks at the first non-blank character and then goes back, so text that is not markup leaves
    // the stream where it was found.
    const std::istream::pos_type start = in.tellg();
    in >> std::ws;
    const bool markup = in.peek() == '<';
    // On an empty or blank stream the look ahead leaves eofbit and failbit set, and seekg does
    // nothing while failbit is set. The flags must be cleared before going back.
    in.clear();
    in.seekg(start);
    if (!markup)
        return std::string();
    // The tree stays local until the root type is found. If the parse throws or the attribute is
    // absent, m_tree is not touched.
    auto tree = std::make_unique<XMLLoadTree>();
    tree->parse(in);
    const Element* root = tree->root();
    const char* rootType = root ? tree->attribute(*root, "roottype") : nullptr;
    if (!rootType)
        return std::string();
    m_tree = std::move(tree);
    return rootType;
}

unsigned XMLLoadToken::loadImpl(std::istream& in, std::vector<Value>& values)
{
    // A tree kept by an earlier readRootType is used as it is; the stream has already been
    // consumed by then and is not read again.
    if (!m_tree && readRootType(in).empty())
        return 0;
    if (!m_tree)
        return 0;
    const XMLLoadTree& tree = *m_tree;
    const Element& root = *tree.root();
    // Absent, unreadable, zero and negative IDs all arrive here as 0 and are refused together.
    const std::uint64_t rootId = parseNumber(attributeText(tree, root, "rootid"));
    if (rootId == 0)
        QUARN_THROW(ContentException, "Missing attribute 'rootid'!");
    // Every value needs an element of its own.
    const char* numValuesText = attributeText(tree, root, "numvalues");
    // The count is checked against the elements present before anything is allocated: "5" on a
    // root with three children throws, so a false number cannot ask for a huge vector.
    const std::uint64_t numValues = parseNumber(numValuesText);
    if (numValues > countChildElements(tree, root))
        QUARN_THROW(ContentException, "Invalid number of values " + std::string(numValuesText));
    values.assign(numValues, Value());
    clearPostLoad();
    // Each link is read from an element of its own, so a false count cannot
    // claim room beyond the file's size.
    reserve(numValues, std::min<std::uint64_t>(parseNumber(attributeText(tree, root, "numlinks")), tree.elementCount()));
    for (const Element* element = tree.firstChild(root); element; element = tree.nextSibling(*element))
        loadValue(*element, values);
    // The ID is capped, not cut to 32 bits: 4294967296 would wrap to 0, which is the result for a
    // file without a root type.
    return static_cast<unsigned>(std::min<std::uint64_t>(rootId, 0xffffffffu));
}

void XMLLoadToken::loadValue(const Element& element, std::vector<Value>& values)
{
    m_typeName = attributeText(*m_tree, element, "type");
    if (m_typeName.empty())
        QUARN_THROW(Chunk::MissingAttributeException, element.name, "type");
    // IDs run from 1 to the announced number of values. With three values, 1 and 3 are accepted, 0
    // and 4 are refused; an absent ID reads as 0 and is refused too.
    const char* idText = attributeText(*m_tree, element, "id");
    const std::uint64_t id = parseNumber(idText);
    if (id < 1 || id > values.size())
        QUARN_THROW(ContentException, "Invalid ID: " + std::string(idText));
    Type* type = m_lookups.findType(m_typeName, false);
    if (!type)
        // An unknown name is refused like any type a file may not create.
        QUARN_THROW(ContentException, "Type '" + m_typeName + "' may not be created from a file!");

    // Owns the serializer until addPostLoad takes it over, so an exception from loadChunk in
    // between does not leak it.
    std::unique_ptr<Serializer> owned;
    Value value = createValue(type, owned);
    HeldObject hold(value);
    // The plain pointer is taken before ownership is released below, because the loop over the
    // children still needs the serializer afterwards.
    Serializer* serializer = owned.get();
    const bool chunks = readsChunks(*serializer);
    // The element's own text and attributes reach a custom serializer as a chunk named "value".
    // Children follow under their own names, except "property" elements, which the serializer does
    // not see.
    if (chunks)
        loadChunkText(*serializer, *m_tree, element, "value", value, *this);
    addPostLoad(value, owned.release());
    for (const Element* child = m_tree->firstChild(element); child; child = m_tree->nextSibling(*child)) {
        if (std::strcmp(child->name, "property") == 0)
            loadProperty(*child, value);
        else if (chunks)
            loadChunkText(*serializer, *m_tree, *child, child->name, value, *this);
    }
    storeValue(values, static_cast<unsigned>(id), value, idText);
}

void XMLLoadToken::loadProperty(const Element& element, const Value& object)
{
    const std::string propertyName = attributeText(*m_tree, element, "name");
    Type* type = object.effectiveType();
    // A missing or unknown name is not an error: the property is skipped with a warning and the
    // rest of the value still loads.
    Property* property = propertyName.empty() ? nullptr : m_lookups.findProperty(object, propertyName);
    if (!property) {
        QUARN_LOG(LOG_WARNING) << "Property '" << propertyName << "' not found in type '" << type->name()
                               << "', skipping!" << std::endl;
        return;
    }
    ContainerAccess access = ContainerAccess::find(*property, object);
    // Maps must be handled before the text is looked at, since their entries are child elements
    // and the text of the property itself may be empty.
    if (access.isMap()) {
        loadMap(element, access, *property, object);
        return;
    }
    const char* text = element.text;
    // Nothing is stored for an empty text, so the property keeps the value it already has.
    if (*text == '\0')
        return;
    Type* item = itemType(*property, access);
    // Decides how the text is understood: atomic items are written out as values, all others as
    // IDs of values elsewhere in the file.
    const bool atomic = SerializationAnnotation::isAtomicType(item);
    // Tried only for single values. A container's text may hold several items and needs the
    // stream's position to step through them.
    if (!access.annotation && loadPlain(text, item, atomic, access, *property, object))
        return;
    std::istringstream in(text);
    if (!access.annotation) {
        if (atomic)
            loadText(in, item, access, *property, object);
        else
            readLink(in, object, *property);
        return;
    }
    // Trailing blanks end the items; an unreadable item is refused rather
    // than read again and again.
    while (!atEnd(in)) {
        const std::streamoff before = in.tellg();
        if (atomic)
            loadText(in, item, access, *property, object);
        else
            readLink(in, object, *property);
        if (in.fail() && !in.eof())
            QUARN_THROW(ContentException, "Unreadable item in property '" + propertyName + "'");
        // An item type without a reader consumes nothing and sets no error flag. Without this test
        // the loop would meet the same item forever.
        if (in.tellg() == before && !in.eof())
            QUARN_THROW(ContentException, "Unreadable item in property '" + propertyName + "'");
        // If reading the last item, such as the 3 in "1 2 3", touched the end, the tellg above
        // sets failbit on the exhausted stream. That is the normal way out, not an error.
        if (in.fail())
            break;
    }
}

bool XMLLoadToken::loadPlain(std::string_view text, const Type* type, bool atomic, const ContainerAccess& access,
                             const Property& property, const Value& object)
{
    if (!atomic) {
        long long id = 0;
        if (!readPlainNumber(text, id))
            return false;
        // A number that is plain but outside 32 bits is refused at once; falling back to the
        // stream would only read the same number again.
        if (id < 0 || id > 0xffffffffLL)
            QUARN_THROW(ContentException, "Could not read ID from link property!");
        // ID 0 records no link, yet the text counts as handled, so the caller does not try again.
        if (id != 0)
            addLink(object, property, static_cast<std::uint32_t>(id));
        return true;
    }
    Value value;
    if (type == quarn::reflect::typeOf<std::string>()) {
        // The whole text, blanks included, is the value.
        value = Value(std::string(text));
    } else {
        bool plain = false;
        switch (plainKind(type)) {
        case PLAIN_NONE: plain = false; break;
        case PLAIN_UCHAR: plain = readPlainValue<unsigned char>(text, value); break;
        case PLAIN_SHORT: plain = readPlainValue<short>(text, value); break;
        case PLAIN_USHORT: plain = readPlainValue<unsigned short>(text, value); break;
        case PLAIN_INT: plain = readPlainValue<int>(text, value); break;
        case PLAIN_UINT: plain = readPlainValue<unsigned int>(text, value); break;
        case PLAIN_LONG: plain = readPlainValue<long>(text, value); break;
        case PLAIN_LONGLONG: plain = readPlainValue<long long>(text, value); break;
        case PLAIN_ULONGLONG: plain = readPlainValue<unsigned long long>(text, value); break;
        case PLAIN_BOOL: plain = readPlainValue<bool>(text, value); break;
        case PLAIN_FLOAT: plain = readPlainValue<float>(text, value); break;
        case PLAIN_DOUBLE: plain = readPlainValue<double>(text, value); break;
        }
        // Nothing has been stored at this point, so the caller can start over on the same text
        // with a stream.
        if (!plain)
            return false;
    }
    access.store(property, object, value);
    return true;
}

XMLLoadToken::PlainKind XMLLoadToken::plainKind(const Type* type)
{
    const quarn::reflect::ValueReader* reader = type->getReader();
    if (!reader)
        return PLAIN_NONE;
    // Remembers the answer per reader, which spares the chain of type comparisons below for
    // further properties with the same reader. A linear search serves, as entries are added once
    // per distinct reader.
    for (const auto& [known, kind] : m_plainKinds)
        if (known == reader)
            return kind;
    using quarn::reflect::GenericValueReader;
    // The exact dynamic type is compared, so a reader derived from a generic one gets PLAIN_NONE
    // and keeps its own way of reading.
    const std::type_info& id = typeid(*reader);
    PlainKind kind = PLAIN_NONE;
    if (id == typeid(GenericValueReader<unsigned char>))
        kind = PLAIN_UCHAR;
    else if (id == typeid(GenericValueReader<short>))
        kind = PLAIN_SHORT;
    else if (id == typeid(GenericValueReader<unsigned short>))
        kind = PLAIN_USHORT;
    else if (id == typeid(GenericValueReader<int>))
        kind = PLAIN_INT;
    else if (id == typeid(GenericValueReader<unsigned int>))
        kind = PLAIN_UINT;
    else if (id == typeid(GenericValueReader<long>))
        kind = PLAIN_LONG;
    else if (id == typeid(GenericValueReader<long long>))
        kind = PLAIN_LONGLONG;
    else if (id == typeid(GenericValueReader<unsigned long long>))
        kind = PLAIN_ULONGLONG;
    else if (id == typeid(GenericValueReader<bool>))
        kind = PLAIN_BOOL;
    else if (id == typeid(GenericValueReader<float>))
        kind = PLAIN_FLOAT;
    else if (id == typeid(GenericValueReader<double>))
        kind = PLAIN_DOUBLE;
    // PLAIN_NONE is remembered as well, so unsuitable readers are not examined again either.
    m_plainKinds.emplace_back(reader, kind);
    return kind;
}

void XMLLoadToken::loadMap(const Element& element, const ContainerAccess& access, const Property& property,
                           const Value& object)
{
    Type* valueType = itemType(property, access);
    const bool atomic = SerializationAnnotation::isAtomicType(valueType);
    for (const Element* child = m_tree->firstChild(element); child; child = m_tree->nextSibling(*child)) {
        if (std::strcmp(child->name, "element") != 0)
            continue;
        // Only an absent key is refused; an empty one is a valid key and gives an entry under the
        // empty string.
        const char* keyText = m_tree->attribute(*child, "key");
        if (!keyText)
            QUARN_THROW(ContentException, "Missing attribute 'key'!");
        const Value key{std::string(keyText)};
        const std::string text = child->text;
        // An entry without text is left out of the map altogether, even when the map holds
        // strings.
        if (text.empty())
            continue;
        std::istringstream in(text);
        if (atomic) {
            Value value;
            if (valueType == quarn::reflect::typeOf<std::string>())
                value = Value(text);
            else if (quarn::reflect::ValueReader* reader = valueType->getReader())
                reader->read(in, value);
            // A value type without a reader leaves the value empty and is refused here, unlike in
            // loadText, which then stores nothing. Reaching the end is not a failure in itself,
            // since reading the last number normally does so.
            if (value.empty() || in.bad() || (in.fail() && !in.eof()))
                QUARN_THROW(ContentException, "Unreadable value for key '" + std::string(keyText) + "'");
            if (!access.annotation->elementSetter())
                QUARN_THROW(quarn::reflect::PropertyWriteException, object, property.name());
            access.annotation->elementSetter()->set(access.target, key, value);
        } else {
            // The key goes along with the ID so that the link belongs to this one entry and not to
            // the property as a whole.
            readLink(in, object, property, &key);
        }
    }
}

void XMLLoadToken::loadText(std::istream& in, const Type* type, const ContainerAccess& access,
                            const Property& property, const Value& object)
{
    Value value;
    // Applies to single strings only. A string inside a container goes through the type's reader,
    // which must leave the following items in the stream.
    if (type == quarn::reflect::typeOf<std::string>() && !access.annotation) {
        // The whole text, blanks included, is the value.
        std::ostringstream rest;
        rest << in.rdbuf();
        value = Value(rest.str());
    } else if (quarn::reflect::ValueReader* reader = type->getReader()) {
        reader->read(in, value);
        if (in.fail())
            QUARN_THROW(ContentException, "Could not read a value of type '" + type->name() + "'");
    }
    // Still empty when the type has no reader; the property is then left alone, and the item loop
    // in loadProperty notices that nothing was consumed.
    if (value.empty())
        return;
    access.store(property, object, value);
}

void XMLLoadToken::readLink(std::istream& in, const Value& object, const Property& property, const Value* key)
{
    // Read into a wider signed type so that -1 and 4294967296 are seen as out of range instead of
    // wrapping into a valid ID.
    long long id = 0;
    if (!(in >> id) || id < 0 || id > 0xffffffffLL)
        QUARN_THROW(ContentException, "Could not read ID from link property!");
    // A 0 is consumed but adds no link: the container text "4 0 9" yields two links, to 4 and 9.
    if (id != 0)
        addLink(object, property, static_cast<std::uint32_t>(id), key);
}

void XMLLoadToken::read(std::istream& in, Value& value)
{
    // The value must come in with its type already set, because that type selects the reader.
    Type* type = value.effectiveType();
    quarn::reflect::ValueReader* reader = type->getReader();
    if (!reader)
        QUARN_THROW(quarn::core::Exception, "Cannot read values of type '" + value.type()->toString() + "'!");
    reader->read(in, value);
}

namespace {

// Reads one component of every element. With stride 16, offset 8 and a four-byte T, number 1 of
// element 2 lands at byte 2 * 16 + 8 + 1 * 4 = 44.
template <class T>
void readNumbers(std::istream& in, unsigned char* data, unsigned count, std::size_t stride, std::size_t offset,
                 unsigned values)
{
    for (unsigned element = 0; element < count; ++element)
        for (unsigned i = 0; i < values; ++i) {
            T value{};
            if constexpr (sizeof(T) == 1) {
                // Extracting into a one-byte type would take a single character, so "7" would be
                // stored as its character code. Reading an int takes the number.
                int wide = 0;
                in >> wide;
                value = static_cast<T>(wide);
            } else if constexpr (std::is_floating_point_v<T>) {
                // The word is taken whole and converted by the C functions because they accept
                // "inf" and "nan", which stream extraction need not.
                std::string word;
                in >> word;
                if constexpr (sizeof(T) == 4)
                    value = std::strtof(word.c_str(), nullptr);
                else
                    value = std::strtod(word.c_str(), nullptr);
            } else {
                in >> value;
            }
            // Copied bytewise because the target address need not be aligned for T.
            std::memcpy(data + element * stride + offset + i * sizeof(T), &value, sizeof(T));
        }
}

} // namespace

void XMLLoadToken::readPOD(std::istream& in, void* data, unsigned count, const PODLayout& layout)
{
    auto* bytes = static_cast<unsigned char*>(data);
    const std::size_t stride = getPODSize(layout);
    // The numbers are taken component by component, not element by element: for two elements of
    // three floats and four bytes, the text holds six floats first and then eight bytes. Whatever
    // writes this text must keep the same order.
    forEachPODComponent(layout, [&]<class T>(std::size_t offset, unsigned values) {
        readNumbers<T>(in, bytes, count, stride, offset, values);
    });
}

std::uint64_t XMLLoadToken::podCapacity(std::istream& in, const PODLayout& layout)
{
    unsigned numbers = 0;
    forEachPODComponent(layout, [&]<class T>(std::size_t, unsigned values) { numbers += values; });
    // Asking the base class about a layout of one single byte gives the number of characters left.
    const std::uint64_t characters = LoadToken::podCapacity(in, makePODLayout({POD_UNSIGNED, 1, 8}));
    // The last number needs no separator, hence the added 1: "1 2 3 4 5 6" has 11 characters, (11
    // + 1) / 2 = 6 numbers, and at three numbers per element room for 2. A layout without numbers
    // takes no text, so it has no limit and must not reach the division.
    return numbers == 0 ? std::numeric_limits<std::uint64_t>::max() : (characters + 1) / 2 / numbers;
}

} // namespace quarn::serialize
