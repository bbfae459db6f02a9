#include "quarn/serialize/xmlloadtoken.h"

#include <cstdlib>
#include <limits>
#include <cstring>
#include <memory>
#include <sstream>

#include "quarn/core/logger.h"
#include "quarn/core/refcounted.h"
#include "quarn/io/binaryioexception.h"
#include "quarn/reflect/property.h"
#include "quarn/reflect/propertywriteexception.h"
#include "quarn/reflect/type.h"
#include "quarn/reflect/typeof.h"
#include "quarn/reflect/valuereader.h"
#include "quarn/serialize/containeraccess.h"
#include "quarn/serialize/serializationannotation.h"
#include "quarn/serialize/serializer.h"
#include "quarn/serialize/xmldocuments.h"
#include "quarn/serialize/heldobject.h"

namespace quarn::serialize {

using quarn::io::ContentException;
using quarn::io::XMLElement;
using quarn::reflect::Property;
using quarn::reflect::Type;
using quarn::reflect::Value;

namespace {

// A decimal number of an attribute; absent or unreadable texts give 0.
std::uint64_t parseNumber(const std::string& text)
{
    std::istringstream in(text);
    long long number = 0;
    if (!(in >> number) || number < 0)
        return 0;
    return static_cast<std::uint64_t>(number);
}

std::vector<XMLElement*> childElements(const quarn::io::XMLNode& node)
{
    std::vector<XMLElement*> elements;
    for (const quarn::io::XMLNodeRefPtr& child : node.getChildren())
        if (auto* element = dynamic_cast<XMLElement*>(child.get()))
            elements.push_back(element);
    return elements;
}

// A chunk that carries an element's attributes; its names point into the
// element, which outlives the chunk.
Chunk chunkOf(const XMLElement& element, const char* name)
{
    Chunk chunk(name);
    for (const auto& [key, text] : element.getAttributes())
        chunk.attributes.emplace_back(key.c_str(), text);
    return chunk;
}

// True when only blanks are left: the item loop ends there.
bool atEnd(std::istream& in)
{
    in >> std::ws;
    return in.eof() || in.peek() == std::char_traits<char>::eof();
}


} // namespace

std::string XMLLoadToken::readRootType(std::istream& in)
{
    const std::istream::pos_type start = in.tellg();
    in >> std::ws;
    const bool markup = in.peek() == '<';
    in.clear();
    in.seekg(start);
    if (!markup)
        return std::string();
    quarn::io::XMLDocumentRefPtr document = createXMLDocument();
    document->removeChildren();
    if (!document->parse(in))
        return std::string();
    quarn::io::XMLElementRefPtr root = document->getRootElement();
    if (!root || !root->hasAttribute("roottype"))
        return std::string();
    m_document = document;
    return root->getAttribute("roottype");
}

unsigned XMLLoadToken::loadImpl(std::istream& in, std::vector<Value>& values)
{
    if (!m_document && readRootType(in).empty())
        return 0;
    if (!m_document)
        return 0;
    quarn::io::XMLElementRefPtr root = m_document->getRootElement();
    const std::uint64_t rootId = parseNumber(root->getAttribute("rootid"));
    if (rootId == 0)
        QUARN_THROW(ContentException, "Missing attribute 'rootid'!");
    const std::vector<XMLElement*> elements = childElements(*root);
    // Every value needs an element of its own.
    const std::uint64_t numValues = parseNumber(root->getAttribute("numvalues"));
    if (numValues > elements.size())
        QUARN_THROW(ContentException, "Invalid number of values " + root->getAttribute("numvalues"));
    values.assign(numValues, Value());
    clearPostLoad();
    for (XMLElement* element : elements)
        loadValue(*element, values);
    return static_cast<unsigned>(std::min<std::uint64_t>(rootId, 0xffffffffu));
}

void XMLLoadToken::loadValue(const XMLElement& element, std::vector<Value>& values)
{
    const std::string elementName = element.getName();
    const std::string typeName = element.getAttribute("type");
    if (typeName.empty())
        QUARN_THROW(Chunk::MissingAttributeException, elementName, "type");
    const std::string idText = element.getAttribute("id");
    const std::uint64_t id = parseNumber(idText);
    if (id < 1 || id > values.size())
        QUARN_THROW(ContentException, "Invalid ID: " + idText);
    Type* type = m_lookups.findType(typeName, false);
    if (!type)
        // An unknown name is refused like any type a file may not create.
        QUARN_THROW(ContentException, "Type '" + typeName + "' may not be created from a file!");

    std::unique_ptr<Serializer> owned;
    Value value = createValue(type, owned);
    HeldObject hold(value);
    Serializer* serializer = owned.get();
    {
        std::istringstream text(element.getText());
        serializer->loadChunk(text, value, *this, chunkOf(element, "value"));
    }
    addPostLoad(value, owned.release());
    for (XMLElement* child : childElements(element)) {
        const std::string childName = child->getName();
        if (childName == "property") {
            loadProperty(*child, value);
        } else {
            std::istringstream text(child->getText());
            const std::string name = childName;
            Chunk chunk = chunkOf(*child, name.c_str());
            serializer->loadChunk(text, value, *this, chunk);
        }
    }
    storeValue(values, static_cast<unsigned>(id), value, idText);
}

void XMLLoadToken::loadProperty(const XMLElement& element, const Value& object)
{
    const std::string propertyName = element.getAttribute("name");
    Type* type = object.effectiveType();
    Property* property = propertyName.empty() ? nullptr : m_lookups.findProperty(object, propertyName);
    if (!property) {
        QUARN_LOG(LOG_WARNING) << "Property '" << propertyName << "' not found in type '" << type->name()
                               << "', skipping!" << std::endl;
        return;
    }
    ContainerAccess access = ContainerAccess::find(*property, object);
    if (access.isMap()) {
        loadMap(element, access, *property, object);
        return;
    }
    const std::string text = element.getText();
    if (text.empty())
        return;
    std::istringstream in(text);
    Type* item = itemType(*property, access);
    const bool atomic = SerializationAnnotation::isAtomicType(item);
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
        if (in.tellg() == before && !in.eof())
            QUARN_THROW(ContentException, "Unreadable item in property '" + propertyName + "'");
        if (in.fail())
            break;
    }
}

void XMLLoadToken::loadMap(const XMLElement& element, const ContainerAccess& access, const Property& property,
                           const Value& object)
{
    Type* valueType = itemType(property, access);
    const bool atomic = SerializationAnnotation::isAtomicType(valueType);
    for (XMLElement* child : childElements(element)) {
        if (child->getName() != "element")
            continue;
        if (!child->hasAttribute("key"))
            QUARN_THROW(ContentException, "Missing attribute 'key'!");
        const Value key(child->getAttribute("key"));
        const std::string text = child->getText();
        if (text.empty())
            continue;
        std::istringstream in(text);
        if (atomic) {
            Value value;
            if (valueType == quarn::reflect::typeOf<std::string>())
                value = Value(text);
            else if (quarn::reflect::ValueReader* reader = valueType->getReader())
                reader->read(in, value);
            if (value.empty() || in.bad() || (in.fail() && !in.eof()))
                QUARN_THROW(ContentException, "Unreadable value for key '" + child->getAttribute("key") + "'");
            if (!access.annotation->elementSetter())
                QUARN_THROW(quarn::reflect::PropertyWriteException, object, property.name());
            access.annotation->elementSetter()->set(access.target, key, value);
        } else {
            readLink(in, object, property, &key);
        }
    }
}

void XMLLoadToken::loadText(std::istream& in, const Type* type, const ContainerAccess& access,
                            const Property& property, const Value& object)
{
    Value value;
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
    if (value.empty())
        return;
    access.store(property, object, value);
}

void XMLLoadToken::readLink(std::istream& in, const Value& object, const Property& property, const Value* key)
{
    long long id = 0;
    if (!(in >> id) || id < 0 || id > 0xffffffffLL)
        QUARN_THROW(ContentException, "Could not read ID from link property!");
    if (id != 0)
        addLink(object, property.name().c_str(), static_cast<std::uint32_t>(id), key);
}

void XMLLoadToken::read(std::istream& in, Value& value)
{
    Type* type = value.effectiveType();
    quarn::reflect::ValueReader* reader = type->getReader();
    if (!reader)
        QUARN_THROW(quarn::core::Exception, "Cannot read values of type '" + value.type()->toString() + "'!");
    reader->read(in, value);
}

namespace {

template <class T>
void readNumbers(std::istream& in, unsigned char* data, unsigned count, std::size_t stride, std::size_t offset,
                 unsigned values)
{
    for (unsigned element = 0; element < count; ++element)
        for (unsigned i = 0; i < values; ++i) {
            T value{};
            if constexpr (sizeof(T) == 1) {
                int wide = 0;
                in >> wide;
                value = static_cast<T>(wide);
            } else if constexpr (std::is_floating_point_v<T>) {
                std::string word;
                in >> word;
                if constexpr (sizeof(T) == 4)
                    value = std::strtof(word.c_str(), nullptr);
                else
                    value = std::strtod(word.c_str(), nullptr);
            } else {
                in >> value;
            }
            std::memcpy(data + element * stride + offset + i * sizeof(T), &value, sizeof(T));
        }
}

} // namespace

void XMLLoadToken::readPOD(std::istream& in, void* data, unsigned count, const PODLayout& layout)
{
    auto* bytes = static_cast<unsigned char*>(data);
    const std::size_t stride = getPODSize(layout);
    forEachPODComponent(layout, [&]<class T>(std::size_t offset, unsigned values) {
        readNumbers<T>(in, bytes, count, stride, offset, values);
    });
}

std::uint64_t XMLLoadToken::podCapacity(std::istream& in, const PODLayout& layout)
{
    unsigned numbers = 0;
    forEachPODComponent(layout, [&]<class T>(std::size_t, unsigned values) { numbers += values; });
    const std::uint64_t characters = LoadToken::podCapacity(in, makePODLayout({POD_UNSIGNED, 1, 8}));
    return numbers == 0 ? std::numeric_limits<std::uint64_t>::max() : (characters + 1) / 2 / numbers;
}

} // namespace quarn::serialize
