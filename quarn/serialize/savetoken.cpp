/*
 * Turns a graph of reflected values into a file: each value gets an id and a place in a queue, and
 * the queue is drained until writing adds nothing more. save queues the root, opens the outer
 * chunk and calls writeValues, which picks a serializer per value; a serializer can call writeLink
 * for a value it refers to, which queues that value if it was not met yet. Ids, counters and
 * per-type caches live in the token and are not reset here, so they span everything written
 * through one token.
 */
#include "quarn/serialize/savetoken.h"

#include <memory>

#include "quarn/io/ioexception.h"
#include "quarn/reflect/containerannotation.h"
#include "quarn/reflect/defaultvalueannotation.h"
#include "quarn/reflect/property.h"
#include "quarn/reflect/type.h"
#include "quarn/serialize/defaultserializer.h"
#include "quarn/serialize/serializationannotation.h"
#include "quarn/serialize/serializer.h"

namespace quarn::serialize {

using quarn::reflect::Value;

Chunk openChunk(const Chunk::Attribute* attributes, unsigned count, SaveToken& token, std::ostream& out,
                const char* name)
{
    Chunk chunk(name);
    chunk.attributes.assign(attributes, attributes + count);
    token.openChunkImpl(out, chunk);
    // The chunk is handed back because closing needs it again: save updates its attributes and
    // passes it to closeChunk.
    return chunk;
}

const quarn::reflect::DefaultValueAnnotation* findDefaultValue(const quarn::reflect::Property& property)
{
    const quarn::reflect::AnnotationSet& set = property.annotationSet();
    for (int i = 0; i < set.numberOfAnnotations(); ++i)
        if (auto* found = dynamic_cast<const quarn::reflect::DefaultValueAnnotation*>(set.annotationAt(i)))
            return found;
    return nullptr;
}

bool isSavableProperty(const quarn::reflect::Property& property)
{
    const quarn::reflect::ContainerAnnotation* own = property.getContainerAnnotation();
    if (property.isReadOnly() && !(own && !own->isReadOnly()))
        return false;
    if (property.isStatic())
        return false;
    const SerializationAnnotation* annotation = SerializationAnnotation::find(property.annotationSet());
    return !(annotation && annotation->isTransient());
}

const std::vector<quarn::reflect::Property*>& SaveToken::savedProperties(const quarn::reflect::Type* type)
{
    auto found = m_savedProperties.find(type);
    if (found != m_savedProperties.end())
        return found->second;
    std::vector<quarn::reflect::Property*> properties = type->getAllProperties(Value());
    std::erase_if(properties, [](const quarn::reflect::Property* property) { return !isSavableProperty(*property); });
    return m_savedProperties.emplace(type, std::move(properties)).first->second;
}

// The plan is handed out by a reference that can be changed, so a head that a token stores in
// prepared is still there for the next object of the type.
std::vector<PropertyPlan>& SaveToken::savePlan(const quarn::reflect::Type* type)
{
    // Values of one type tend to follow each other.
    if (type == m_lastPlanType)
        return *m_lastPlan;
    auto found = m_savePlans.find(type);
    if (found == m_savePlans.end())
        found = m_savePlans.emplace(type, makePlan(type)).first;
    m_lastPlanType = type;
    // Points into a map node, which stays put when an unordered_map grows, so the shortcut holds
    // while plans for other types are added.
    m_lastPlan = &found->second;
    return found->second;
}

std::vector<PropertyPlan> SaveToken::makePlan(const quarn::reflect::Type* type)
{
    std::vector<PropertyPlan> plan;
    for (quarn::reflect::Property* property : savedProperties(type)) {
        const Chunk::Attribute attributes[] = {
            {"name", property->name()},
            {"type", property->type()->name()},
        };
        Chunk chunk("property");
        chunk.setAttributes(attributes, 2);
        plan.push_back({property, findDefaultValue(*property), std::move(chunk), std::string()});
    }
    return plan;
}

// The plain form leaves the prepared text as it was. A token that overrides one of these methods
// must keep opening and closing in step: writeValues closes a numbered chunk through
// closePreparedChunk too.
void SaveToken::openPreparedChunk(std::ostream& out, const Chunk& chunk, std::string&)
{
    openChunkImpl(out, chunk);
}

void SaveToken::closePreparedChunk(std::ostream& out, const Chunk& chunk)
{
    closeChunk(out, chunk);
}

void SaveToken::openNumberedChunk(std::ostream& out, const Chunk& chunk, std::string&)
{
    openChunkImpl(out, chunk);
}

// A registered prototype is cloned for each value and the clone is owned by the caller's pointer,
// so the returned reference is valid only while that pointer keeps it. A null lookup result is
// cached as well and leads to the shared default serializer.
Serializer& SaveToken::serializerFor(quarn::reflect::Type* type, std::unique_ptr<Serializer>& clone)
{
    if (type != m_lastPrototypeType) {
        auto found = m_prototypes.find(type);
        if (found == m_prototypes.end())
            found = m_prototypes.emplace(type, Serializer::getSerializer(type->identity())).first;
        m_lastPrototypeType = type;
        m_lastPrototype = found->second;
    }
    if (m_lastPrototype) {
        clone.reset(m_lastPrototype->clone());
        return *clone;
    }
    // The default serializer keeps no state between values, so one serves all.
    if (!m_defaultSerializer)
        m_defaultSerializer = std::make_shared<DefaultSerializer>();
    return *m_defaultSerializer;
}

unsigned SaveToken::getId(const Value& value)
{
    return findOrQueue(value, nullptr);
}

// Ids are places in the queue counted from 1: with three values queued, a new one lands at index 3
// and gets id 4. Zero is thus free to mean not yet queued. When owned is set it is the same object
// as value, so it is moved from only after all comparisons are done.
unsigned SaveToken::findOrQueue(const Value& value, Value* owned)
{
    auto queue = [&] {
        if (owned)
            m_queue.push_back(std::move(*owned));
        else
            m_queue.push_back(value);
        return static_cast<unsigned>(m_queue.size());
    };
    const quarn::reflect::TypeInfoPtr& identity = value.type()->identity();
    // Pointers are matched by address and effective type, without the search through the queue
    // below.
    if (identity.isPointer() || identity.isSmartPointer()) {
        unsigned& id = m_identities.findOrAdd(value.getAddress(), value.effectiveType());
        // id refers to the table's own entry, so assigning it records the new id for the next link
        // to the same object.
        if (id == 0)
            id = queue();
        return id;
    }
    // Other values are compared with the queue one by one. Empty values share one entry; a
    // non-empty one matches only a queued value of plain type that equals it, and is queued anew
    // otherwise.
    for (std::size_t i = 0; i < m_queue.size(); ++i) {
        const Value& queued = m_queue[i];
        if (queued.empty() && value.empty())
            return static_cast<unsigned>(i + 1);
        if (!queued.empty() && !value.empty() && queued.type()->identity().isPlain() && queued.equals(value))
            return static_cast<unsigned>(i + 1);
    }
    return queue();
}

void SaveToken::writeLink(std::ostream& out, const Value& value)
{
    std::uint32_t id = getId(value);
    writePOD(out, &id, 1, linkLayout());
    ++m_links;
}

void SaveToken::writeLink(std::ostream& out, Value&& value)
{
    // The value is moved into the queue only if it is new there; if a match is found it stays
    // untouched.
    std::uint32_t id = findOrQueue(value, &value);
    writePOD(out, &id, 1, linkLayout());
    ++m_links;
}

void SaveToken::save(std::ostream& out, Serializer& rootSerializer, const Value& root)
{
    // The root must be queued before writeValues, which writes only what the queue holds. On a
    // fresh token this gives it id 1.
    unsigned rootId = getId(root);
    Chunk::Attribute attributes[] = {
        {"rootid", rootId},
        {"roottype", rootSerializer.typeName(root)},
        {"revision", 3u},
        {"numvalues", m_written},
        {"numlinks", m_links},
    };
    Chunk chunk = openChunk(attributes, 5, *this, out, "quarn");
    writeValues(rootSerializer, out, root);
    // The head was opened with the counts from before the queue was drained; the final ones are
    // known only now and reach the token through closeChunk. Indexes 3 and 4 must match the places
    // of numvalues and numlinks above.
    attributes[3].number = m_written;
    attributes[4].number = m_links;
    chunk.setAttributes(attributes, 5);
    closeChunk(out, chunk);
}

namespace {

void setAttribute(Chunk::Attribute& attribute, const char* name, std::string&& text)
{
    attribute.name = name;
    attribute.kind = Chunk::Attribute::KIND_TEXT;
    attribute.number = 0;
    attribute.text = std::move(text);
}

// Copies into the string already in the slot, so its memory can be reused from one value to the
// next.
void setAttribute(Chunk::Attribute& attribute, const char* name, const std::string& text)
{
    attribute.name = name;
    attribute.kind = Chunk::Attribute::KIND_TEXT;
    attribute.number = 0;
    attribute.text = text;
}

void setAttribute(Chunk::Attribute& attribute, const char* name, unsigned number)
{
    attribute.name = name;
    attribute.kind = Chunk::Attribute::KIND_NUMBER;
    attribute.number = number;
    attribute.text.clear();
}

// A loader creates only the types marked for files or served by a
// serializer; a file holding any other could be written but never read.
[[noreturn]] void refuseUnloadable(const quarn::reflect::Type& type)
{
    QUARN_THROW(quarn::io::IOException,
                "Type '" + type.name() + "' may not be saved: no file could create it again!", std::string());
}

} // namespace

void SaveToken::writeValues(Serializer& rootSerializer, std::ostream& out, const Value& root)
{
    rootSerializer.beginSave(root, *this);
    // m_written is raised before the value is written, so it doubles as that value's id: index 0
    // has id 1. The queue's size is read anew each round because serializers may add to it.
    while (m_written < m_queue.size()) {
        // Writing may queue further values; queued ones never move.
        const Value& value = m_queue[m_written++];
        std::unique_ptr<Serializer> clone;
        Serializer* serializer = &serializerFor(value.effectiveType(), clone);
        // The id is the place in the queue: looking the value up again would
        // queue anew a plain value that cannot be compared, without end.
        // One chunk serves every value, so its list and texts keep their memory.
        Chunk& chunk = m_valueChunk;
        chunk.name = "value";
        // The previous serializer got this chunk by reference and could change it, so name, value
        // and attribute count are set afresh for each value.
        chunk.value = Value();
        chunk.attributes.resize(2, Chunk::Attribute("", 0u));
        setAttribute(chunk.attributes[1], "id", m_written);
        // Clones of registered prototypes take this branch. They may change the chunk while
        // writing, and closeChunk then gets the changed one.
        if (serializer != m_defaultSerializer.get()) {
            setAttribute(chunk.attributes[0], "type", serializer->typeName(value));
            openChunkImpl(out, chunk);
            serializer->serializeImpl(out, value, *this, chunk);
            closeChunk(out, chunk);
            continue;
        }
        // The default serializer names the type and leaves the chunk as it is,
        // so the head is the same for every value of a type but for the id.
        const quarn::reflect::Type* type = value.effectiveType();
        // The annotation is looked up only when the type changes. m_lastHeadType is set after this
        // test, so a refused type is never remembered as accepted.
        if (type != m_lastHeadType && !SerializationAnnotation::find(type))
            refuseUnloadable(*type);
        setAttribute(chunk.attributes[0], "type", type->name());
        if (type != m_lastHeadType) {
            m_lastHeadType = type;
            m_lastHead = &m_valueHeads[type];
        }
        // The id has to stay the last attribute, since that is the only one allowed to differ from
        // the stored head.
        openNumberedChunk(out, chunk, *m_lastHead);
        serializer->serializeImpl(out, value, *this, chunk);
        closePreparedChunk(out, chunk);
    }
    rootSerializer.endSave(root, *this);
}

} // namespace quarn::serialize
