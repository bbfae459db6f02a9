#pragma once

#include <cstdint>
#include <functional>
#include <istream>
#include <memory>
#include <string>
#include <vector>

#include "quarn/reflect/value.h"
#include "quarn/serialize/podlayout.h"
#include "quarn/serialize/serializationtoken.h"

namespace quarn::core {
class RefCounted;
}

namespace quarn::reflect {
class LinkAnnotation;
class Property;
class Type;
}

namespace quarn::serialize {

class Serializer;

// The reader of one file. The concrete token fills a table of values; the
// links between them are resolved here once every value exists.
class LoadToken : public SerializationToken
{
public:
    ~LoadToken() override;

    virtual void read(std::istream& in, quarn::reflect::Value& value) = 0;
    virtual void readPOD(std::istream& in, void* data, unsigned count, const PODLayout& layout) = 0;
    // The most records of the layout that the rest of the current block can
    // hold, so that a count read from a file is checked before anything is
    // allocated for it. The base answers by the bytes left in the stream.
    virtual std::uint64_t podCapacity(std::istream& in, const PODLayout& layout);
    // The root type's name, empty when the stream is not of this token's form.
    virtual std::string readRootType(std::istream& in) = 0;
    virtual unsigned loadImpl(std::istream& in, std::vector<quarn::reflect::Value>& values) = 0;

    static LoadToken* createLoadToken(std::istream& in);
    quarn::reflect::Value load(std::istream& in);

    void addLink(const quarn::reflect::Value& object, const char* propertyName, std::uint32_t id,
                 const quarn::reflect::Value* key = nullptr);
    // A link whose property is known already, so resolving it needs no
    // look-up by name. The property must be the object's own.
    void addLink(const quarn::reflect::Value& object, const quarn::reflect::Property& property, std::uint32_t id,
                 const quarn::reflect::Value* key = nullptr);
    void addPostLoad(const quarn::reflect::Value& value, Serializer* serializer);
    void clearLinks()
    {
        m_resolved.clear();
        m_links.clear();
        m_linkObjects.clear();
        m_linkKeys.clear();
    }
    void clearPostLoad();

    // Narrows the types this load may create below those a file may create
    // at all: a file naming a type the check refuses is refused as a whole,
    // before any object of that type exists. Empty: no further check.
    using TypeCheck = std::function<bool(const quarn::reflect::Type& type)>;
    void setTypeCheck(TypeCheck check) { m_typeCheck = std::move(check); }

protected:
    // A new object for a value chunk of the named type. Only types marked
    // serializable are made; the object is freed again if the load fails.
    quarn::reflect::Value createValue(const quarn::reflect::Type* type, std::unique_ptr<Serializer>& serializer);
    // A link from the value stored under `ownerId` once the load ends;
    // only for values that nothing replaces before then.
    void addLink(std::uint32_t ownerId, const quarn::reflect::Property& property, std::uint32_t id,
                 const quarn::reflect::Value* key = nullptr);
    // The same with what was found out about the type before: whether it is
    // serializable, and the serializer that makes the object.
    quarn::reflect::Value createValue(const quarn::reflect::Type* type, bool serializable, Serializer& serializer);
    // Room for the objects and links a file says it holds, to spare the
    // copies of growing; only a hint, so the token bounds it first.
    void reserve(std::size_t values, std::size_t links)
    {
        m_createdCounted.reserve(values);
        m_postLoad.reserve(values);
        m_links.reserve(links);
    }
    // Stores a value at its id; an id outside the table or used twice is refused.
    static void storeValue(std::vector<quarn::reflect::Value>& values, unsigned id, const quarn::reflect::Value& value,
                           const std::string& idText);
    // The same, with the id as its text in the messages.
    static void storeValue(std::vector<quarn::reflect::Value>& values, unsigned id, quarn::reflect::Value&& value);

private:
    // A link record is small, as a file holds about one per object: the
    // object and the key, values of their own, are kept beside the records
    // and only when there are any.
    static constexpr std::uint32_t NONE = 0xffffffffu;
    struct Link
    {
        std::uint32_t id;
        // The object's id when the link names it by its place in the table
        // of values instead of holding a copy of it.
        std::uint32_t ownerId;
        const char* propertyName;
        const quarn::reflect::Property* property;
        // Places in m_linkObjects and m_linkKeys, or NONE.
        std::uint32_t object;
        std::uint32_t key;
    };

    const quarn::reflect::Value& objectOf(const Link& link, const std::vector<quarn::reflect::Value>& values) const;
    // The key of a map entry's link; empty for any other.
    const quarn::reflect::Value& keyOf(const Link& link) const;
    std::uint32_t keepLinkObject(const quarn::reflect::Value& object);
    std::uint32_t keepLinkKey(const quarn::reflect::Value* key);

    void resolveLinks(const std::vector<quarn::reflect::Value>& values);
    void breakResolvedLinks(const std::vector<quarn::reflect::Value>& values);
    void destroyCreated();
    void releaseUnheld(const quarn::reflect::Value& root);

    std::vector<Link> m_links;
    std::vector<quarn::reflect::Value> m_linkObjects;
    std::vector<quarn::reflect::Value> m_linkKeys;
    // The links set so far, by their place in m_links, so a failed load can
    // undo them.
    std::vector<std::size_t> m_resolved;
    std::vector<std::pair<Serializer*, quarn::reflect::Value>> m_postLoad;
    // Every object the load made: a counted one by its counted base, which
    // the load holds, any other by its value.
    std::vector<quarn::core::RefCounted*> m_createdCounted;
    std::vector<quarn::reflect::Value> m_createdOther;
    std::vector<quarn::reflect::Value> m_destroyAfterLinks;
    TypeCheck m_typeCheck;
};

// Types that a file may create: those marked with a SerializationAnnotation
// of their own and those with a serializer registered for them or a base.
bool isSerializableType(const quarn::reflect::Type* type);

} // namespace quarn::serialize
