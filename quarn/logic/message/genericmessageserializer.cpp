/*
 * Carries generic messages to and from chunks, and vets their XML form before it is loaded.
 * Writing puts the type chunk ahead of one chunk for each parameter, and loadChunk insists on that
 * order because setting a type clears the parameters. checkText walks the parsed document against
 * the same layout without building a message. All three paths share isPlainType and the two chunk
 * names, so a change to the format has to be made in each of them.
 */
#include "quarn/logic/message/genericmessageserializer.h"

#include <cstring>
#include <iterator>
#include <sstream>
#include <vector>

#include "quarn/io/binaryioexception.h"
#include "quarn/io/xmlelement.h"
#include "quarn/logic/message/genericmessage.h"
#include "quarn/logic/message/messagetype.h"
#include "quarn/logic/message/messagetyperegistry.h"
#include "quarn/math/vector.h"
#include "quarn/reflect/type.h"
#include "quarn/reflect/typeof.h"
#include "quarn/reflect/typeregistry.h"
#include "quarn/reflect/valuereader.h"
#include "quarn/serialize/chunk.h"
#include "quarn/serialize/savetoken.h"
#include "quarn/serialize/xmldocuments.h"

namespace quarn::logic::message {

using quarn::io::ContentException;
using quarn::reflect::Type;
using quarn::reflect::Value;
using quarn::serialize::Chunk;

namespace {

// These names serve both as chunk names and as the XML element names that checkText expects.
const char* const TYPE_CHUNK = "messagetype";
const char* const PARAMETER_CHUNK = "parameter";

// Changes only the letters A to Z, whatever the locale: "Chat_Ä" becomes "chat_Ä". Both lookups of
// a message type go through it, so checking and loading agree on a name.
std::string lowered(std::string name)
{
    for (char& c : name)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return name;
}

// Never returns null: a null pointer value or one that yields no generic message throws instead.
GenericMessage* messageOf(const Value& value)
{
    GenericMessage* message = value.isNullPointer() ? nullptr : value.getPointer<GenericMessage>();
    if (!message)
        QUARN_THROW(ContentException, "Not a generic message");
    return message;
}

// Keeps the direct children that are elements, in document order, and skips other nodes such as
// text. The pointers are borrowed, so the node must outlive the result.
std::vector<const quarn::io::XMLElement*> elementsOf(const quarn::io::XMLNode& node)
{
    std::vector<const quarn::io::XMLElement*> result;
    for (const quarn::io::XMLNodeRefPtr& child : node.getChildren())
        if (const auto* element = dynamic_cast<const quarn::io::XMLElement*>(child.get()))
            result.push_back(element);
    return result;
}

// The text is built at the call even when the condition holds, so its expression must be valid in
// both cases.
void require(bool condition, const std::string& what)
{
    if (!condition)
        QUARN_THROW(ContentException, "Refused message: " + what);
}

} // namespace

// Null counts as not plain, so callers can pass the result of a type lookup by name without
// testing it first. The comparison is by exact type.
bool GenericMessageSerializer::isPlainType(const Type* type)
{
    using quarn::reflect::typeOf;
    return type && (type == typeOf<bool>() || type == typeOf<int>() || type == typeOf<unsigned>() ||
                    type == typeOf<float>() || type == typeOf<double>() || type == typeOf<std::string>() ||
                    type == typeOf<quarn::math::Vector>());
}

quarn::serialize::Serializer* GenericMessageSerializer::clone() const
{
    return new GenericMessageSerializer;
}

void GenericMessageSerializer::serializeImpl(std::ostream& out, const Value& value,
                                             quarn::serialize::SaveToken& token, Chunk& valueChunk)
{
    DefaultSerializer::serializeImpl(out, value, token, valueChunk);
    const GenericMessage* message = messageOf(value);
    if (!message->getMessageType())
        QUARN_THROW(ContentException, "A message without a type cannot be written");
    // Everything is checked before anything is written.
    for (const auto& [name, parameter] : message->parameters())
        if (name.empty() || parameter.empty() || !isPlainType(parameter.effectiveType()))
            QUARN_THROW(ContentException, "Parameter '" + name + "' is not a plain value");
    // The name is written as the type gives it; lower case is applied only when reading.
    const Chunk::Attribute typeName[] = {{"name", message->getMessageType()->typeName()}};
    Chunk typeChunk = quarn::serialize::openChunk(typeName, 1, token, out, TYPE_CHUNK);
    token.closeChunk(out, typeChunk);
    for (const auto& [name, parameter] : message->parameters()) {
        // The type name is what loadChunk looks up to choose a reader, so it has to be one the
        // type registry can find.
        const Chunk::Attribute attributes[] = {{"name", name}, {"type", parameter.effectiveType()->name()}};
        Chunk chunk = quarn::serialize::openChunk(attributes, 2, token, out, PARAMETER_CHUNK);
        token.write(out, parameter);
        token.closeChunk(out, chunk);
    }
}

void GenericMessageSerializer::loadChunk(std::istream& in, Value& value, quarn::serialize::LoadToken&,
                                         const Chunk& chunk)
{
    if (std::strcmp(chunk.name, TYPE_CHUNK) == 0) {
        GenericMessage* message = messageOf(value);
        // A second type would wipe the parameters read so far.
        require(!message->getMessageType(), "second type");
        MessageType* type = MessageTypeRegistry::instance().findMessageType(lowered(chunk.getAttribute("name")));
        require(type != nullptr, "unknown message type '" + chunk.getAttribute("name") + "'");
        message->setMessageType(type);
        return;
    }
    if (std::strcmp(chunk.name, PARAMETER_CHUNK) == 0) {
        GenericMessage* message = messageOf(value);
        require(message->getMessageType() != nullptr, "parameter before the type");
        const std::string name = chunk.getAttribute("name");
        const Type* type = quarn::reflect::TypeRegistry::instance().getTypeByName(chunk.getAttribute("type"));
        require(!name.empty() && isPlainType(type), "parameter '" + name + "' is not a plain value");
        Value parameter;
        // Text is taken character by character up to the end of the stream, which keeps spaces and
        // line breaks and allows an empty string.
        if (type == quarn::reflect::typeOf<std::string>()) {
            parameter = Value(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
        } else {
            type->getReader()->read(in, parameter);
            // Reaching the end is no error in itself, as a number such as 42 may be the last thing
            // in the stream.
            require(!parameter.empty() && !in.bad() && !(in.fail() && !in.eof()),
                    "unreadable parameter '" + name + "'");
        }
        message->setParameter(name, parameter);
        return;
    }
    // The value chunk itself carries nothing of its own.
}

void GenericMessageSerializer::checkText(const std::string& xml)
{
    quarn::io::XMLDocumentRefPtr document = quarn::serialize::createXMLDocument();
    std::istringstream in(xml);
    document->load(in);
    // The size tests here and below come first in their conditions, so that index 0 is read only
    // when there is an element.
    const std::vector<const quarn::io::XMLElement*> top = elementsOf(*document);
    require(top.size() == 1 && top[0]->getName() == "quarn", "no single root element");
    const quarn::io::XMLElement& root = *top[0];
    const std::string messageClass = quarn::reflect::typeOf<GenericMessage>()->name();
    require(root.getAttribute("roottype") == messageClass, "root is not a generic message");
    // Attributes are compared as text, so "01" is refused where "1" passes. An empty numlinks
    // counts as no links.
    require(root.getAttribute("numvalues") == "1" && root.getAttribute("rootid") == "1", "not a single value");
    require(root.getAttribute("numlinks").empty() || root.getAttribute("numlinks") == "0", "links");
    const std::vector<const quarn::io::XMLElement*> values = elementsOf(root);
    require(values.size() == 1 && values[0]->getName() == "value", "not a single value");
    require(values[0]->getAttribute("type") == messageClass && values[0]->getAttribute("id") == "1",
            "value is not a generic message");
    const std::vector<const quarn::io::XMLElement*> parts = elementsOf(*values[0]);
    // The type has to be the first element. The loop then starts at index 1 and accepts parameters
    // only, which also refuses a second type.
    require(!parts.empty() && parts[0]->getName() == TYPE_CHUNK, "no message type");
    require(MessageTypeRegistry::instance().findMessageType(lowered(parts[0]->getAttribute("name"))),
            "unknown message type '" + parts[0]->getAttribute("name") + "'");
    for (std::size_t i = 1; i < parts.size(); ++i) {
        require(parts[i]->getName() == PARAMETER_CHUNK, "unexpected element '" + parts[i]->getName() + "'");
        const Type* type = quarn::reflect::TypeRegistry::instance().getTypeByName(parts[i]->getAttribute("type"));
        require(!parts[i]->getAttribute("name").empty() && isPlainType(type), "parameter is not a plain value");
        // Plain values are written as text, so a parameter has no child elements.
        require(elementsOf(*parts[i]).empty(), "nested elements");
    }
}

} // namespace quarn::logic::message
