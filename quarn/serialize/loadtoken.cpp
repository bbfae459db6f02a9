/*
 * Turns a stream into a graph of linked objects, whatever the file format. createLoadToken tries
 * the concrete token types until one recognises the stream. Then load has loadImpl fill a list of
 * objects by id, resolves the links recorded through addLink, and runs the post-load calls. Links
 * wait until then because a target may be read later than the object that refers to it. Objects
 * made through createValue are tracked: a failure takes the links back and frees the objects,
 * while success drops the holds but keeps the root.
 */
#include "quarn/serialize/loadtoken.h"

#include <algorithm>
#include <limits>
#include <set>
#include <sstream>
#include <unordered_map>

#include "quarn/core/logger.h"
#include "quarn/core/refcounted.h"
#include "quarn/io/binaryioexception.h"
#include "quarn/reflect/implementationnotfoundexception.h"
#include "quarn/reflect/linkannotation.h"
#include "quarn/reflect/property.h"
#include "quarn/reflect/type.h"
#include "quarn/reflect/typedestructor.h"
#include "quarn/reflect/typeof.h"
#include "quarn/reflect/unreflectedtypeexception.h"
#include "quarn/serialize/containeraccess.h"
#include "quarn/serialize/defaultserializer.h"
#include "quarn/serialize/serializationannotation.h"
#include "quarn/serialize/serializer.h"

namespace quarn::serialize {

using quarn::io::ContentException;
using quarn::reflect::Type;
using quarn::reflect::Value;

namespace {

// Returns the first link annotation; a null property simply gives null, so the result of a failed
// property lookup can be passed in.
const quarn::reflect::LinkAnnotation* findLinkAnnotation(const quarn::reflect::Property* property)
{
    const quarn::reflect::LinkAnnotation* annotation = nullptr;
    if (property)
        for (int i = 0; i < property->annotationSet().numberOfAnnotations() && !annotation; ++i)
            annotation =
                dynamic_cast<const quarn::reflect::LinkAnnotation*>(property->annotationSet().annotationAt(i));
    return annotation;
}

// Takes back a link to one object.
void clearLink(const quarn::reflect::Property& property, const Value& object)
{
    try {
        property.setValue(object, Value(static_cast<quarn::core::RefCounted*>(nullptr)));
    } catch (const std::exception&) {
        // The counted null needs RefCounted reflected to reach the setter's
        // own pointer type; an empty value reaches pointer and
        // reference-counting pointer parameters as null without any cast.
        property.setValue(object, Value());
    }
}

} // namespace

// A type qualifies through its serialization annotation or through a registered serializer. Being
// reflected is not enough for a file to create it.
bool isSerializableType(const Type* type)
{
    if (!type)
        return false;
    if (SerializationAnnotation::find(type))
        return true;
    return Serializer::getSerializer(type->identity()) != nullptr;
}

LoadToken::~LoadToken()
{
    // The token owns the queued serializers, so any still waiting are deleted with it.
    clearPostLoad();
}

LoadToken* LoadToken::createLoadToken(std::istream& in)
{
    quarn::reflect::TypeRegistry& registry = quarn::reflect::TypeRegistry::instance();
    Type* base = registry.findType(quarn::reflect::TypeInfoPtr::of<LoadToken>());
    if (!base)
        QUARN_THROW(quarn::reflect::UnreflectedTypeException, typeid(LoadToken));
    std::vector<Type*> derived = registry.getDerivedTypes(base);
    if (derived.empty())
        QUARN_THROW(quarn::reflect::ImplementationNotFoundException, typeid(LoadToken));
    // Each candidate must read from the same place, so the position is remembered before the first
    // one.
    const std::istream::pos_type start = in.tellg();
    for (Type* type : derived) {
        if (type == base || type->isAbstract())
            continue;
        std::unique_ptr<LoadToken> token;
        bool recognised = false;
        // An exception only rules out this candidate; the next type still gets its turn.
        try {
            Value made = type->instantiate();
            token.reset(made.getPointer<LoadToken>());
            if (token)
                recognised = !token->readRootType(in).empty();
        } catch (const std::exception& e) {
            QUARN_LOG(LOG_WARNING) << "LoadToken error: " << e.what() << std::endl;
            recognised = false;
        }
        // The state is cleared first because seekg does nothing on a failed stream. The rewind
        // also happens for the winner, so its load begins at the start.
        in.clear();
        in.seekg(start);
        // The caller takes ownership; a rejected token is deleted at the end of its turn.
        if (recognised)
            return token.release();
    }
    return nullptr;
}

Value LoadToken::load(std::istream& in)
{
    // Declared outside the try block so that it runs after the catch block, where
    // breakResolvedLinks still needs the link list.
    struct LinkClearer
    {
        LoadToken& token;
        ~LinkClearer() { token.clearLinks(); }
    } clearer{*this};
    std::vector<Value> values;
    try {
        // Ids count from 1: with three values, root ids 1 to 3 are valid, and 3 means values[2].
        unsigned rootId = loadImpl(in, values);
        if (values.empty())
            QUARN_THROW(ContentException, "No values found in file!");
        // Checked before any link is set: a link in a list without a remover
        // could not be taken back, and a cycle through it would outlive the
        // failure.
        if (rootId < 1 || rootId > values.size())
            QUARN_THROW(ContentException, "Root value not found in file!");
        resolveLinks(values);
        // The links are all set by now, so afterLoad sees the complete graph. If it throws, the
        // catch block undoes the whole load.
        for (auto& [serializer, value] : m_postLoad)
            serializer->afterLoad(value, *this);
        clearPostLoad();
        Value root = values[rootId - 1];
        releaseUnheld(root);
        return root;
    } catch (...) {
        // The order matters: taking links back looks objects up in `values`, so the list is
        // cleared only afterwards, and the objects are freed last.
        clearPostLoad();
        breakResolvedLinks(values);
        values.clear();
        destroyCreated();
        throw;
    }
}

void LoadToken::resolveLinks(const std::vector<Value>& values)
{
    // The set keeps equal messages once while `failed` counts every link, so three identical
    // failures read "3 links could not be resolved:" followed by one text.
    std::set<std::string> failures;
    unsigned failed = 0;
    // Links into nothing are refused before any is set: a half-linked graph
    // could hold cycles that would keep its objects after the failure.
    for (const Link& link : m_links) {
        if (link.id >= 1 && link.id <= values.size() && !values[link.id - 1].empty())
            continue;
        const std::string sourceName = objectOf(link, values).effectiveType()->name();
        ++failed;
        failures.insert("Link could not be resolved: " + sourceName + " -> " + link.propertyName + " #" +
                        std::to_string(link.id) + " (while restoring link '" + link.propertyName + "' of type " +
                        sourceName + ")");
    }
    // The default serializer keeps no state between links, so one serves
    // every link whose type has no serializer of its own.
    std::unordered_map<const Type*, Serializer*> prototypes;
    std::unique_ptr<Serializer> defaultSerializer;
    std::unordered_map<const quarn::reflect::Property*, const quarn::reflect::LinkAnnotation*> linkAnnotations;
    // One refused link makes the count 0, so the loop sets nothing and control reaches the throw
    // at the end.
    const std::size_t count = failed ? 0 : m_links.size();
    for (std::size_t index = 0; index < count; ++index) {
        const Link& link = m_links[index];
        const Value& object = objectOf(link, values);
        Type* sourceType = object.effectiveType();
        const std::string& sourceName = sourceType->name();
        try {
            if (link.id < 1 || link.id > values.size())
                QUARN_THROW(ContentException, "Link could not be resolved: " + sourceName + " -> " +
                                                  link.propertyName + " #" + std::to_string(link.id));
            const Value& target = values[link.id - 1];
            if (target.empty())
                QUARN_THROW(ContentException, "Link target #" + std::to_string(link.id) + " is missing!");
            QUARN_LOG(LOG_TRACE) << "Resolving link '" << link.propertyName << "' from " << sourceName << " to "
                                 << target.type()->name() << " #" << link.id << std::endl;
            // The serializer is looked up once for each source type. A null result is cached too
            // and marks a type without its own serializer.
            auto prototype = prototypes.find(sourceType);
            if (prototype == prototypes.end())
                prototype = prototypes.emplace(sourceType, Serializer::getSerializer(sourceType->identity())).first;
            // Each link gets a fresh clone of the type's own serializer, so no state carries over
            // from one link to the next.
            std::unique_ptr<Serializer> clone;
            if (prototype->second)
                clone.reset(prototype->second->clone());
            else if (!defaultSerializer && !link.property)
                defaultSerializer = std::make_unique<DefaultSerializer>();
            // With a known property and no special serializer, the static call skips the lookup by
            // name. Otherwise the clone is used if there is one, and the default serializer has
            // been created above for the remaining case.
            if (link.property && !prototype->second) {
                DefaultSerializer::resolveLink(*link.property, link.propertyName, object, target, keyOf(link));
            } else {
                Serializer* serializer = clone ? clone.get() : defaultSerializer.get();
                serializer->resolveLink(link.propertyName, object, target, keyOf(link));
            }
            // Recorded only once the link is set, so undoing skips links that failed, and before
            // the annotation lookup, so an exception there still leaves the link on record.
            m_resolved.push_back(index);
            const quarn::reflect::Property* property =
                link.property ? link.property : sourceType->getProperty(object, link.propertyName);
            auto known = linkAnnotations.find(property);
            if (known == linkAnnotations.end())
                known = linkAnnotations.emplace(property, findLinkAnnotation(property)).first;
            // Targets are compared by address, so two links to the same object queue it only once.
            const quarn::reflect::LinkAnnotation* annotation = known->second;
            // The setter kept a copy; the target goes once every link that
            // shares it has been set.
            if (annotation && annotation->destroysTarget() && !target.getRefCounted() &&
                std::none_of(m_destroyAfterLinks.begin(), m_destroyAfterLinks.end(),
                             [&](const Value& queued) { return queued.getAddress() == target.getAddress(); }))
                m_destroyAfterLinks.push_back(target);
        } catch (const std::exception& e) {
            // A failed link does not stop the loop, so the final message covers the others as
            // well.
            ++failed;
            failures.insert(std::string(e.what()) + " (while restoring link '" + link.propertyName + "' of type " +
                            sourceName + ")");
        }
    }
    // Each target leaves m_createdOther before it is destroyed; otherwise destroyCreated would
    // free it again if the load fails later.
    for (const Value& target : m_destroyAfterLinks) {
        // Only uncounted objects are destroyed here, and only those keep their value.
        std::erase_if(m_createdOther, [&](const Value& made) { return made.getAddress() == target.getAddress(); });
        if (quarn::reflect::TypeDestructor* destructor = target.effectiveType()->destructor())
            destructor->destroy(target);
    }
    m_destroyAfterLinks.clear();
    // Throwing only now lets the catch block in load take back the links that did succeed.
    if (failed) {
        std::string text = std::to_string(failed) + " links could not be resolved: ";
        bool first = true;
        for (const std::string& failure : failures) {
            text += (first ? "" : ", ") + failure;
            first = false;
        }
        QUARN_THROW(ContentException, text);
    }
}

// Objects that link each other in a cycle would keep each other alive after
// the holds are dropped, so every link the load set is taken back first.
void LoadToken::breakResolvedLinks(const std::vector<Value>& values)
{
    // Links are taken back in the reverse of the order in which they were set.
    for (auto entry = m_resolved.rbegin(); entry != m_resolved.rend(); ++entry) {
        const Link& link = m_links[*entry];
        const Value& object = objectOf(link, values);
        const Value& target = values[link.id - 1];
        try {
            Type* type = object.effectiveType();
            const quarn::reflect::Property* property = type->getProperty(object, link.propertyName);
            if (!property)
                continue;
            // A map entry saved with a key is removed by that key, other elements by their target.
            // Without a remover, the link stays in place.
            ContainerAccess access = ContainerAccess::find(*property, object);
            if (!access.annotation)
                clearLink(*property, object);
            else if (quarn::reflect::ElementRemover* remover = access.annotation->elementRemover())
                access.isMap() && !keyOf(link).empty() ? remover->remove(access.target, keyOf(link))
                                                       : remover->remove(access.target, target);
        } catch (const std::exception& e) {
            // A link left in place may keep a cycle of loaded objects alive.
            QUARN_LOG(LOG_WARNING) << "Could not undo link '" << link.propertyName << "': " << e.what() << std::endl;
        }
    }
    m_resolved.clear();
}

void LoadToken::destroyCreated()
{
    // Every counted object has been held since it was made, so setters that
    // replaced links could not free it; dropping the holds frees each once.
    for (const Value& made : m_createdOther) {
        if (quarn::reflect::TypeDestructor* destructor = made.effectiveType()->destructor()) {
            try {
                destructor->destroy(made);
            } catch (const std::exception& e) {
                QUARN_LOG(LOG_WARNING) << "Could not free a loaded object: " << e.what() << std::endl;
            }
        }
    }
    m_createdOther.clear();
    // The list is moved out first, so it is already empty while release runs destructors.
    std::vector<quarn::core::RefCounted*> counted = std::move(m_createdCounted);
    m_createdCounted.clear();
    for (quarn::core::RefCounted* object : counted)
        object->release();
}

void LoadToken::releaseUnheld(const Value& root)
{
    // Counted objects that nothing holds now would be lost; they go here.
    // The root stays even when only such an object held it.
    std::vector<quarn::core::RefCounted*> counted = std::move(m_createdCounted);
    m_createdCounted.clear();
    // Uncounted objects are only forgotten, not destroyed, since they are now part of the loaded
    // graph.
    m_createdOther.clear();
    // A root that nothing links to has one hold from createValue. The extra reference makes two,
    // release leaves one, and removeReference drops that without deleting, so the caller receives
    // a live object.
    quarn::core::RefCounted* kept = root.getRefCounted();
    if (kept)
        kept->addReference();
    for (quarn::core::RefCounted* object : counted)
        object->release();
    if (kept)
        kept->removeReference();
}

// The property is known only by name here and is looked up when links are resolved. Owner id 0
// says that the object itself is kept in m_linkObjects.
void LoadToken::addLink(const Value& object, const char* propertyName, std::uint32_t id, const Value* key)
{
    m_links.push_back(Link{id, 0, propertyName, nullptr, keepLinkObject(object), keepLinkKey(key)});
}

void LoadToken::addLink(const Value& object, const quarn::reflect::Property& property, std::uint32_t id,
                        const Value* key)
{
    m_links.push_back(
        Link{id, 0, property.name().c_str(), &property, keepLinkObject(object), keepLinkKey(key)});
}

// Stores just the owner's id, so values[ownerId - 1] must be filled before links are resolved. The
// id has to be at least 1, because 0 selects the kept object instead.
void LoadToken::addLink(std::uint32_t ownerId, const quarn::reflect::Property& property, std::uint32_t id,
                        const Value* key)
{
    m_links.push_back(Link{id, ownerId, property.name().c_str(), &property, NONE, keepLinkKey(key)});
}

// Hands out an index because it stays valid when the vector grows, which a pointer would not.
std::uint32_t LoadToken::keepLinkObject(const Value& object)
{
    m_linkObjects.push_back(object);
    return static_cast<std::uint32_t>(m_linkObjects.size() - 1);
}

std::uint32_t LoadToken::keepLinkKey(const Value* key)
{
    // NONE records that there was no key, so links outside maps take no slot in m_linkKeys.
    if (!key)
        return NONE;
    m_linkKeys.push_back(*key);
    return static_cast<std::uint32_t>(m_linkKeys.size() - 1);
}

// The reference points into `values` or m_linkObjects and lasts only as long as that list is left
// unchanged.
const Value& LoadToken::objectOf(const Link& link, const std::vector<Value>& values) const
{
    return link.ownerId ? values[link.ownerId - 1] : m_linkObjects[link.object];
}

const Value& LoadToken::keyOf(const Link& link) const
{
    // The shared empty value gives a link without a key something to refer to, and resolveLink
    // reads it as no key.
    static const Value none;
    return link.key == NONE ? none : m_linkKeys[link.key];
}

// Takes ownership of the serializer, which clearPostLoad deletes, so it must come from new and
// belong to nobody else. The calls run in the order they were added.
void LoadToken::addPostLoad(const Value& value, Serializer* serializer)
{
    m_postLoad.emplace_back(serializer, value);
}

void LoadToken::clearPostLoad()
{
    for (auto& entry : m_postLoad)
        delete entry.first;
    m_postLoad.clear();
}

// Checks the type before making a serializer for it, then hands that serializer back through the
// reference so the caller can go on using it.
Value LoadToken::createValue(const Type* type, std::unique_ptr<Serializer>& serializer)
{
    if (!isSerializableType(type))
        QUARN_THROW(ContentException, "Type '" + type->name() + "' may not be created from a file!");
    serializer.reset(Serializer::createSerializer(type->identity()));
    return createValue(type, true, *serializer);
}

Value LoadToken::createValue(const Type* type, bool serializable, Serializer& serializer)
{
    // The caller supplies the verdict on the type, so it need not be worked out again for each
    // object. The optional m_typeCheck can refuse a type but cannot admit one.
    if (!serializable || (m_typeCheck && !m_typeCheck(*type)))
        QUARN_THROW(ContentException, "Type '" + type->name() + "' may not be created from a file!");
    Value value = serializer.createInstance(*type);
    // A counted object gets its hold at once, so a link set and replaced during the load cannot
    // free it. Others are listed by value.
    quarn::core::RefCounted* counted = value.getRefCounted();
    if (counted) {
        m_createdCounted.push_back(counted);
        counted->addReference();
    } else {
        m_createdOther.push_back(value);
    }
    return value;
}

void LoadToken::storeValue(std::vector<Value>& values, unsigned id, Value&& value)
{
    // The id is turned into text only for an error, where the other overload throws; a good id
    // just moves the value in.
    if (id < 1 || id > values.size() || !values[id - 1].empty())
        storeValue(values, id, value, std::to_string(id));
    else
        values[id - 1] = std::move(value);
}

// With three slots, ids 0 and 4 are invalid, and a second value for id 2 is a duplicate. Storing
// an empty value leaves the slot free.
void LoadToken::storeValue(std::vector<Value>& values, unsigned id, const Value& value, const std::string& idText)
{
    if (id < 1 || id > values.size())
        QUARN_THROW(ContentException, "Invalid ID: " + idText);
    if (!values[id - 1].empty())
        QUARN_THROW(ContentException, "Duplicate ID: " + idText);
    values[id - 1] = value;
}

// Tells how many whole elements the rest of the stream can hold: 100 bytes left and 12 bytes each
// give 8, as the division drops the remainder. An unknown position gives 0.
std::uint64_t LoadToken::podCapacity(std::istream& in, const PODLayout& layout)
{
    const unsigned size = getPODSize(layout);
    const std::streamoff at = in.tellg();
    if (at < 0)
        return 0;
    // The length is measured by seeking to the end and back, so the stream must be seekable.
    in.seekg(0, std::ios::end);
    const std::streamoff end = in.tellg();
    in.seekg(at);
    // A failed seek also ends up here, because tellg then reports -1.
    if (end < at)
        return 0;
    const auto left = static_cast<std::uint64_t>(end - at);
    // Elements of size zero use no bytes, so their number has no bound, and the division by zero
    // is avoided.
    return size == 0 ? std::numeric_limits<std::uint64_t>::max() : left / size;
}

} // namespace quarn::serialize
