#pragma once

#include <atomic>
#include <map>
#include <mutex>
#include <ostream>
#include <set>
#include <shared_mutex>
#include <string>
#include <string_view>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "quarn/reflect/typeinfoptr.h"

namespace quarn::reflect {

class Type;

// Maps type identities to their Type objects, which it owns. Worker threads
// look types up (and may make variants) while the main thread registers:
// the maps are read under a shared lock and changed under an exclusive one.
class TypeRegistry
{
public:
    // Told about every type that receives a name.
    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void typeNamed(Type* type) = 0;
    };

    static TypeRegistry& instance()
    {
        TypeRegistry* registry = s_instance.load(std::memory_order_acquire);
        return registry ? *registry : create();
    }
    static bool exists() { return s_instance.load(std::memory_order_acquire) != nullptr; }
    // Seam for whoever shuts the program down (the module registry): clears
    // the types while the registry exists, does nothing otherwise.
    static void clearIfExists();

    // Finds or creates the type; a non-empty name names it.
    Type* getType(const TypeInfoPtr& identity, const std::string& name);
    Type* getTypeByInfo(const TypeInfoPtr& identity);
    // The type of an identity, or null; never creates one.
    Type* findType(const TypeInfoPtr& identity) const;
    Type* registerPointerType(const TypeInfoPtr& pointerIdentity, Type* referenced);
    // The first type in key order of that name that is no variant of another.
    Type* getTypeByName(std::string_view name) const;
    Type* voidType()
    {
        Type* type = m_voidType.load(std::memory_order_acquire);
        return type ? type : getTypeByInfo(TypeInfoPtr::of<void>());
    }
    static std::vector<Type*> getNamespaceTypes(const std::string& prefix);
    bool containsNamespace(const std::string& name) const;
    std::vector<Type*> getDerivedTypes(const Type* base) const;
    void getImplementations(std::vector<Type*>& implementations, const Type* base) const;
    // The non-abstract derived type of highest priority, or null.
    Type* getImplementation(const TypeInfoPtr& identity) const;
    void checkConsistency() const;
    // Forgets every result of the caster search (registration calls it when
    // a new caster could change them).
    void dropFoundCasters();
    void noteFoundCaster() { m_hasFoundCasters.store(true, std::memory_order_relaxed); }
    bool hasFoundCasters() const { return m_hasFoundCasters.load(std::memory_order_relaxed); }
    void clear();

    // The registered type of an object's run-time class (flags clear), or null.
    Type* getObjectTypeByInfo(const std::type_info& info) const;
    template <class T>
    Type* getObjectType(const T* object) const
    {
        return object ? getObjectTypeByInfo(typeid(*object)) : nullptr;
    }

    void addListener(Listener* listener);
    void removeListener(Listener* listener);

    // Registers the built-in types and their conversions, once per process.
    void registerBuiltinTypes();

    // Changes whenever types are dropped, so that cached type pointers can tell they are stale.
    unsigned generation() const { return m_generation.load(std::memory_order_relaxed); }

    // Held shared while a search reads several types' tables at once; the
    // edits those searches read (bases, casters, variants) are made under
    // the exclusive lock, see Type.
    std::shared_lock<std::shared_mutex> lockForReading() const { return std::shared_lock(m_mutex); }
    // The type of an identity, or null, for a caller that holds the lock.
    Type* findTypeLocked(const TypeInfoPtr& identity) const;

    // Unlocked: for the main thread, which alone registers types by name.
    const std::map<TypeInfoPtr, Type*>& types() const { return m_types; }
    // The names of all types that are no variants, one per line.
    void write(std::ostream& out) const;

private:
    friend class Type;
    std::unique_lock<std::shared_mutex> lockForEditing() { return std::unique_lock(m_mutex); }

    struct IdentityHash
    {
        std::size_t operator()(const TypeInfoPtr& identity) const
        {
            return std::hash<const void*>()(identity.get()) ^ (identity.isReference() ? 0x9e37u : 0u) ^
                   (identity.isConst() ? 0x7f4au : 0u);
        }
    };

    struct NameHash
    {
        using is_transparent = void;
        std::size_t operator()(std::string_view name) const { return std::hash<std::string_view>()(name); }
    };

    TypeRegistry();
    ~TypeRegistry();
    static TypeRegistry& create();
    static void destroy();
    void checkDuplicate(const TypeInfoPtr& identity) const;
    // Called with the lock held exclusively.
    Type* createType(const TypeInfoPtr& identity);
    void rebuildNameIndex() const;
    void dropNameIndex() { m_nameIndexValid.store(false, std::memory_order_release); }

    static std::atomic<TypeRegistry*> s_instance;

    // Guards the maps, the namespaces and the listener list. Never held
    // while listeners are told, so that they may use the registry.
    mutable std::shared_mutex m_mutex;

    std::map<TypeInfoPtr, Type*> m_types;
    // Lookup by identity is the hottest operation of the reflection system.
    std::unordered_map<TypeInfoPtr, Type*, IdentityHash> m_index;
    std::unordered_map<const std::type_info*, Type*> m_plainIndex;
    // Types by their compiler-given name: two entries under one name are
    // the same class seen through two type_info objects.
    std::unordered_multimap<std::string_view, Type*> m_mangledIndex;
    // Loading finds a type by name per object. Names may be given after a
    // type is made, so the index is rebuilt on the next look-up after any
    // naming, and a hit is checked against the type's current name.
    mutable std::unordered_map<std::string, Type*, NameHash, std::equal_to<>> m_nameIndex;
    mutable std::atomic<bool> m_nameIndexValid{false};
    mutable std::mutex m_nameIndexMutex;
    std::vector<Listener*> m_listeners;
    std::set<std::string> m_namespaces;
    std::atomic<Type*> m_voidType{nullptr};
    std::atomic<bool> m_hasFoundCasters{false};
    std::atomic<unsigned> m_generation{1};
};

std::ostream& operator<<(std::ostream& out, const TypeRegistry& registry);

} // namespace quarn::reflect
