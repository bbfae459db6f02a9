#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <unordered_map>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "quarn/reflect/value.h"
#include "quarn/serialize/chunk.h"
#include "quarn/serialize/identitytable.h"
#include "quarn/serialize/podlayout.h"
#include "quarn/serialize/serializationtoken.h"

namespace quarn::reflect {
class DefaultValueAnnotation;
class Property;
class Type;
}

namespace quarn::serialize {

class Serializer;

// What writing one property takes that does not depend on the object: found
// once per type and file.
struct PropertyPlan
{
    quarn::reflect::Property* property;
    const quarn::reflect::DefaultValueAnnotation* defaults;
    // The "property" chunk with the property's name and type.
    Chunk chunk;
    // The token's own form of the chunk's head, made on first use.
    std::string prepared;
};

// The writer of one file: gives every value an id and queues it, and leaves
// the form of the file to the concrete token.
class SaveToken : public SerializationToken
{
public:
    virtual void write(std::ostream& out, const quarn::reflect::Value& value) = 0;
    virtual void writePOD(std::ostream& out, const void* data, unsigned count, const PODLayout& layout) = 0;
    virtual void openChunkImpl(std::ostream& out, const Chunk& chunk) = 0;
    virtual void closeChunk(std::ostream& out, const Chunk& chunk) = 0;
    // A chunk that closes as it was opened: `prepared` keeps what the token
    // makes of its head once, for every later chunk of the same name and
    // attributes. By default these are plain chunks.
    virtual void openPreparedChunk(std::ostream& out, const Chunk& chunk, std::string& prepared);
    virtual void closePreparedChunk(std::ostream& out, const Chunk& chunk);
    // The same for a chunk whose head differs from the prepared one only by
    // its last attribute, a number; it is closed as a prepared chunk.
    virtual void openNumberedChunk(std::ostream& out, const Chunk& chunk, std::string& prepared);

    unsigned getId(const quarn::reflect::Value& value);
    void writeLink(std::ostream& out, const quarn::reflect::Value& value);
    // The same, keeping the value itself when it is queued.
    void writeLink(std::ostream& out, quarn::reflect::Value&& value);
    void save(std::ostream& out, Serializer& rootSerializer, const quarn::reflect::Value& root);
    void writeValues(Serializer& rootSerializer, std::ostream& out, const quarn::reflect::Value& root);

    unsigned writtenCount() const { return m_written; }
    unsigned linkCount() const { return m_links; }

    // The properties of the type that DefaultSerializer may write, in the
    // order it writes them: those it never writes (read-only, static,
    // transient) are left out once per type and file.
    const std::vector<quarn::reflect::Property*>& savedProperties(const quarn::reflect::Type* type);
    // The same properties with what writing each needs.
    std::vector<PropertyPlan>& savePlan(const quarn::reflect::Type* type);

private:
    // The serializer that writes values of the type: a clone of its
    // registered prototype, or the shared default one.
    Serializer& serializerFor(quarn::reflect::Type* type, std::unique_ptr<Serializer>& clone);

    unsigned m_written = 0;
    unsigned m_links = 0;
    IdentityTable m_identities;
    std::vector<PropertyPlan> makePlan(const quarn::reflect::Type* type);
    unsigned findOrQueue(const quarn::reflect::Value& value, quarn::reflect::Value* owned);

    // A deque, so that the value being written stays put while more are queued.
    std::deque<quarn::reflect::Value> m_queue;
    Chunk m_valueChunk;
    // The prepared heads of value chunks written by the default serializer, by type.
    std::unordered_map<const quarn::reflect::Type*, std::string> m_valueHeads;
    const quarn::reflect::Type* m_lastHeadType = nullptr;
    std::string* m_lastHead = nullptr;
    // Looked up once per type and file.
    std::unordered_map<const quarn::reflect::Type*, Serializer*> m_prototypes;
    const quarn::reflect::Type* m_lastPrototypeType = nullptr;
    Serializer* m_lastPrototype = nullptr;
    std::unordered_map<const quarn::reflect::Type*, std::vector<quarn::reflect::Property*>> m_savedProperties;
    std::unordered_map<const quarn::reflect::Type*, std::vector<PropertyPlan>> m_savePlans;
    const quarn::reflect::Type* m_lastPlanType = nullptr;
    std::vector<PropertyPlan>* m_lastPlan = nullptr;
    std::shared_ptr<Serializer> m_defaultSerializer;
};

Chunk openChunk(const Chunk::Attribute* attributes, unsigned count, SaveToken& token, std::ostream& out,
                const char* name);

// False for a property that is never written whatever its object holds:
// read-only (unless its container can still be filled), static or transient.
bool isSavableProperty(const quarn::reflect::Property& property);

// The property's default value annotation, or null.
const quarn::reflect::DefaultValueAnnotation* findDefaultValue(const quarn::reflect::Property& property);

} // namespace quarn::serialize
