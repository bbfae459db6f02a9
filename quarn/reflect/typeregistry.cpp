#include "quarn/reflect/typeregistry.h"

#include <algorithm>
#include <cstdlib>
#include <new>

#include "quarn/core/debug/stacktrace.h"
#include "quarn/core/logger.h"
#include "quarn/core/memory/pageallocator.h"
#include "quarn/reflect/findcaster.h"
#include "quarn/reflect/memberrevision.h"
#include "quarn/reflect/type.h"

namespace quarn::reflect {

std::atomic<TypeRegistry*> TypeRegistry::s_instance{nullptr};

namespace {
// Cached Type pointers (typeOf) compare against this; it outlives every registry.
std::atomic<unsigned> s_generationSeed{1};
// The type name revision the name index was built at.
std::atomic<unsigned> s_nameIndexRevision{0};

bool isVariant(const Type* type) { return type->referencedType() != nullptr; }
} // namespace

TypeRegistry::TypeRegistry()
{
    m_namespaces.insert("quarn");
    m_generation.store(s_generationSeed.fetch_add(1) + 1, std::memory_order_relaxed);
}

TypeRegistry::~TypeRegistry() { clear(); }

TypeRegistry& TypeRegistry::create()
{
    TypeRegistry* registry = new TypeRegistry;
    s_instance.store(registry, std::memory_order_release);
    std::atexit(&TypeRegistry::destroy);
    registry->registerBuiltinTypes();
    return *registry;
}

void TypeRegistry::destroy()
{
    TypeRegistry* registry = s_instance.exchange(nullptr);
    delete registry;
}

void TypeRegistry::clearIfExists()
{
    if (TypeRegistry* registry = s_instance.load(std::memory_order_acquire))
        registry->clear();
}

Type* TypeRegistry::createType(const TypeInfoPtr& identity)
{
    checkDuplicate(identity);
    void* storage = quarn::core::memory::PageAllocator::instance().allocate(sizeof(Type), alignof(Type));
    Type* type;
    try {
        type = new (storage) Type(identity);
    } catch (...) {
        quarn::core::memory::PageAllocator::instance().free(storage);
        throw;
    }
    m_types.emplace(identity, type);
    m_index.emplace(identity, type);
    if (!identity.isReference() && !identity.isConst())
        m_plainIndex.emplace(identity.get(), type);
    m_mangledIndex.emplace(identity.get()->name(), type);
    dropNameIndex();
    forgetRecentCasters(); // a search that found nothing may accept the new variant
    if (*identity.get() == typeid(void) && !identity.isConst() && !m_voidType.load(std::memory_order_relaxed))
        m_voidType.store(type, std::memory_order_release);
    return type;
}

Type* TypeRegistry::getType(const TypeInfoPtr& identity, const std::string& name)
{
    Type* type;
    std::vector<Listener*> listeners;
    {
        std::unique_lock<std::shared_mutex> lock(m_mutex);
        auto found = m_index.find(identity);
        type = found != m_index.end() ? found->second : createType(identity);
        if (name.empty())
            return type;
        type->Symbol::setName(name); // the lock is held already
        type->setRegistered();
        dropNameIndex();
        std::size_t separator = name.rfind("::");
        m_namespaces.insert(separator == std::string::npos ? std::string() : name.substr(0, separator));
        listeners = m_listeners;
    }
    for (Listener* listener : listeners)
        listener->typeNamed(type);
    return type;
}

Type* TypeRegistry::getTypeByInfo(const TypeInfoPtr& identity)
{
    if (Type* type = findType(identity))
        return type;
    return getType(identity, std::string());
}

Type* TypeRegistry::findType(const TypeInfoPtr& identity) const
{
    std::shared_lock<std::shared_mutex> lock(m_mutex);
    auto found = m_index.find(identity);
    return found != m_index.end() ? found->second : nullptr;
}

Type* TypeRegistry::findTypeLocked(const TypeInfoPtr& identity) const
{
    auto found = m_index.find(identity);
    return found != m_index.end() ? found->second : nullptr;
}

Type* TypeRegistry::getObjectTypeByInfo(const std::type_info& info) const
{
    std::shared_lock<std::shared_mutex> lock(m_mutex);
    auto found = m_plainIndex.find(&info);
    return found != m_plainIndex.end() ? found->second : nullptr;
}

bool TypeRegistry::containsNamespace(const std::string& name) const
{
    std::shared_lock<std::shared_mutex> lock(m_mutex);
    return m_namespaces.count(name) > 0;
}

void TypeRegistry::addListener(Listener* listener)
{
    std::unique_lock<std::shared_mutex> lock(m_mutex);
    m_listeners.push_back(listener);
}

void TypeRegistry::checkDuplicate(const TypeInfoPtr& identity) const
{
    auto [first, last] = m_mangledIndex.equal_range(identity.get()->name());
    for (auto it = first; it != last; ++it) {
        Type* type = it->second;
        if (type->identity().get() == identity.get())
            continue;
        QUARN_LOG(LOG_WARNING) << "Found two types with same type_info name " << demangle(*identity.get()) << ": "
                               << identity << " and " << type->toString() << std::endl;
        QUARN_LOG(LOG_WARNING) << quarn::core::debug::StackTrace() << std::endl;
        return;
    }
}

void TypeRegistry::rebuildNameIndex() const
{
    m_nameIndex.clear();
    // Key order decides between types of one name: the first one stays.
    for (const auto& [key, type] : m_types)
        if (!isVariant(type))
            m_nameIndex.emplace(type->name(), type);
}

Type* TypeRegistry::getTypeByName(std::string_view name) const
{
    std::shared_lock<std::shared_mutex> shared(m_mutex);
    // Held for the look-up too: another reader may be rebuilding the index.
    std::lock_guard<std::mutex> lock(m_nameIndexMutex);
    // A type renamed behind the registry's back may now come first in key
    // order under a name the index holds for another, so any rename of a
    // type rebuilds it.
    const unsigned revision = typeNameRevision();
    if (!m_nameIndexValid.load(std::memory_order_acquire) ||
        s_nameIndexRevision.load(std::memory_order_relaxed) != revision) {
        rebuildNameIndex();
        s_nameIndexRevision.store(revision, std::memory_order_relaxed);
        m_nameIndexValid.store(true, std::memory_order_release);
    }
    auto found = m_nameIndex.find(name);
    // A rename on another thread while this one looks may leave a stale hit.
    if (found != m_nameIndex.end() && !isVariant(found->second) && found->second->name() == name)
        return found->second;
    return nullptr;
}

std::vector<Type*> TypeRegistry::getNamespaceTypes(const std::string& prefix)
{
    std::vector<Type*> result;
    if (prefix.empty())
        return result;
    TypeRegistry& registry = instance();
    std::shared_lock<std::shared_mutex> lock(registry.m_mutex);
    for (const auto& [key, type] : registry.m_types)
        if (type->getNamespace().compare(0, prefix.size(), prefix) == 0)
            result.push_back(type);
    return result;
}

namespace {

// The derived types of a few bases, answered lately on this thread. Loaders
// ask for the importers, resource loaders and pixel converters once per file,
// and each answer walked every type of the program and its bases; a list
// stays good while the member revision it was made under stands: it moves
// with every base added or removed, every type dropped and every clear of
// the registry.
struct DerivedTypes
{
    const Type* base = nullptr;
    unsigned revision = 0;
    std::vector<Type*> types;
};

constexpr std::size_t RECENT_DERIVED = 8;
thread_local DerivedTypes recentDerived[RECENT_DERIVED];
thread_local std::size_t nextDerived = 0;

} // namespace

std::vector<Type*> TypeRegistry::getDerivedTypes(const Type* base) const
{
    if (!base)
        return {};
    const unsigned revision = memberRevision();
    for (const DerivedTypes& recent : recentDerived)
        if (recent.base == base && recent.revision == revision)
            return recent.types;
    std::vector<Type*> result;
    {
        std::shared_lock<std::shared_mutex> lock(m_mutex);
        for (const auto& [key, type] : m_types)
            if (type->isDerivedFrom(base->identity()))
                result.push_back(type);
    }
    DerivedTypes& slot = recentDerived[nextDerived++ % RECENT_DERIVED];
    slot = DerivedTypes{base, revision, result};
    return result;
}

void TypeRegistry::getImplementations(std::vector<Type*>& implementations, const Type* base) const
{
    implementations = getDerivedTypes(base);
    std::erase_if(implementations, [](const Type* type) { return type->identity().isAbstract(); });
}

Type* TypeRegistry::getImplementation(const TypeInfoPtr& identity) const
{
    Type* base = findType(identity);
    if (!base)
        return nullptr;
    std::vector<Type*> implementations;
    getImplementations(implementations, base);
    std::stable_sort(implementations.begin(), implementations.end(),
                     [](const Type* a, const Type* b) { return a->priority() > b->priority(); });
    return implementations.empty() ? nullptr : implementations.front();
}

void TypeRegistry::checkConsistency() const
{
    std::shared_lock<std::shared_mutex> lock(m_mutex);
    for (const auto& [key, type] : m_types)
        checkDuplicate(key);
}

void TypeRegistry::clear()
{
    noteMemberChange();
    m_generation.store(s_generationSeed.fetch_add(1) + 1, std::memory_order_relaxed);
    std::map<TypeInfoPtr, Type*> types;
    {
        std::unique_lock<std::shared_mutex> lock(m_mutex);
        types.swap(m_types);
        m_index.clear();
        m_plainIndex.clear();
        m_mangledIndex.clear();
        dropNameIndex();
        m_voidType.store(nullptr, std::memory_order_release);
        m_namespaces.clear();
        m_namespaces.insert("quarn");
    }
    // Destroyed unlocked: a type's members may look other types up.
    for (auto& [key, type] : types) {
        type->~Type();
        quarn::core::memory::PageAllocator::instance().free(type);
    }
}

void TypeRegistry::dropFoundCasters()
{
    std::shared_lock<std::shared_mutex> lock(m_mutex);
    for (auto& [key, type] : m_types)
        type->dropFoundCasters();
    m_hasFoundCasters.store(false, std::memory_order_relaxed);
}

void TypeRegistry::removeListener(Listener* listener)
{
    std::unique_lock<std::shared_mutex> lock(m_mutex);
    std::erase(m_listeners, listener);
}

void TypeRegistry::write(std::ostream& out) const
{
    std::shared_lock<std::shared_mutex> lock(m_mutex);
    for (const auto& [key, type] : m_types)
        if (!isVariant(type))
            out << type->name() << "\n";
}

std::ostream& operator<<(std::ostream& out, const TypeRegistry& registry)
{
    registry.write(out);
    return out;
}

} // namespace quarn::reflect
