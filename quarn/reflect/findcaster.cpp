#include "quarn/reflect/findcaster.h"

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "quarn/reflect/compositecaster.h"
#include "quarn/reflect/memberrevision.h"
#include "quarn/reflect/type.h"
#include "quarn/reflect/typeregistry.h"

namespace quarn::reflect {

namespace {

constexpr int MODE_ALL = 2;

struct ChainSearch
{
    TypeInfoPtr target;
    const Type* dynamicType;
    int mode;
    std::vector<const ValueCaster*> chain;
    bool cut = false;

    // Keeps a down-cast from applying to an object of another class, and
    // picks the kinds of caster the mode allows.
    bool passes(const ValueCaster* caster) const
    {
        if (!caster || caster->isComposite())
            return false;
        if (dynamicType && caster->kind() != ValueCaster::CAST_IMPLICIT) {
            Type* targetType = TypeRegistry::instance().findTypeLocked(caster->getTargetType());
            if (!targetType)
                return false;
            if (targetType->referencedType())
                targetType = targetType->referencedType();
            if (!targetType->isAtomic() && !Type::isCompatible(dynamicType, targetType))
                return false;
        }
        return caster->kind() == mode || caster->kind() == ValueCaster::CAST_IMPLICIT || mode == MODE_ALL;
    }

    bool run(const Type* current, int depth)
    {
        if (depth < 1) {
            cut = true;
            return false;
        }
        if (current->accepts(target))
            return true;
        ValueCaster* direct = current->registeredCaster(CasterKey{target, dynamicType});
        if (direct && passes(direct)) {
            chain.push_back(direct);
            return true;
        }
        for (const auto& [key, caster] : current->casters()) {
            if (!passes(caster) || std::find(chain.begin(), chain.end(), caster) != chain.end())
                continue;
            // Registering a caster made its target type, so the search finds it.
            const Type* next = TypeRegistry::instance().findTypeLocked(key.target);
            if (!next)
                continue;
            chain.push_back(caster);
            if (run(next, depth - 1))
                return true;
            chain.pop_back();
        }
        return false;
    }
};

// A few recent answers per thread in front of the type's tables: a hashed
// table look-up divides by its bucket count, which costs more than the
// conversion it serves. A slot is valid only while the generation it was
// written in is current.
std::atomic<std::uint64_t> recentGeneration{1};

struct RecentCaster
{
    const Type* source = nullptr;
    CasterKey key;
    ValueCaster* caster = nullptr;
    std::uint64_t generation = 0;
};

constexpr std::size_t RECENT_SLOTS = 64;
thread_local RecentCaster recentCasters[RECENT_SLOTS];

RecentCaster& recentSlot(const Type* source, const CasterKey& key)
{
    std::uintptr_t mixed = reinterpret_cast<std::uintptr_t>(source) ^
                           reinterpret_cast<std::uintptr_t>(key.target.get()) * 31u ^
                           reinterpret_cast<std::uintptr_t>(key.dynamicType) * 17u;
    mixed ^= (key.target.isReference() ? 1u : 0u) | (key.target.isConst() ? 2u : 0u) |
             (key.target.isPointer() ? 4u : 0u);
    mixed ^= mixed >> 7;
    mixed ^= mixed >> 13;
    return recentCasters[mixed % RECENT_SLOTS];
}

// Searches that found nothing, per thread. A search that fails walks every
// chain up to the deepest length in every mode, thousands of times the cost
// of a hit, and callers retry the same impossible conversions (a script
// passing a table where a call takes text, once per call). A miss holds
// while no caster, type or member has come or gone since. Plain slots, like
// the recent answers: nothing to destroy at exit, when late callers may
// still convert.
struct Miss
{
    const Type* source = nullptr;
    CasterKey key;
    std::uint64_t generation = 0;
    unsigned revision = 0;
};

// Sets of a few ways: the misses a program retries are few, yet two of them
// in one slot would evict each other on every call.
constexpr std::size_t MISS_WAYS = 4;
constexpr std::size_t MISS_SETS = 256;
thread_local Miss misses[MISS_SETS][MISS_WAYS];
thread_local unsigned missVictim = 0;

Miss* missSet(const Type* source, const CasterKey& key)
{
    std::uint64_t mixed = reinterpret_cast<std::uintptr_t>(source) ^
                          reinterpret_cast<std::uintptr_t>(key.target.get()) * 31u ^
                          reinterpret_cast<std::uintptr_t>(key.dynamicType) * 17u;
    mixed ^= (key.target.isReference() ? 1u : 0u) | (key.target.isConst() ? 2u : 0u) |
             (key.target.isPointer() ? 4u : 0u);
    // The finishing steps of splitmix64: every bit of the pointers reaches the low bits.
    mixed = (mixed ^ (mixed >> 30)) * 0xbf58476d1ce4e5b9u;
    mixed = (mixed ^ (mixed >> 27)) * 0x94d049bb133111ebu;
    mixed ^= mixed >> 31;
    return misses[mixed % MISS_SETS];
}

bool isCurrent(const Miss& miss, std::uint64_t generation, unsigned revision)
{
    return miss.generation == generation && miss.revision == revision;
}

bool knownMiss(const Miss* set, const Type* source, const CasterKey& key, std::uint64_t generation,
               unsigned revision)
{
    for (std::size_t way = 0; way < MISS_WAYS; ++way)
        if (isCurrent(set[way], generation, revision) && set[way].source == source && set[way].key == key)
            return true;
    return false;
}

void rememberMiss(Miss* set, const Type* source, const CasterKey& key, std::uint64_t generation, unsigned revision)
{
    Miss* slot = nullptr;
    for (std::size_t way = 0; way < MISS_WAYS && !slot; ++way)
        if (!isCurrent(set[way], generation, revision))
            slot = &set[way];
    if (!slot)
        slot = &set[missVictim++ % MISS_WAYS];
    *slot = Miss{source, key, generation, revision};
}

bool isIntVariant(const Type* type)
{
    return type->referencedType() && type->referencedType()->identity() == TypeInfoPtr::of<int>();
}

// The tables and the search behind the recent answers.
ValueCaster* findCasterUncached(const CasterKey& key, Type* source);

} // namespace

ValueCaster* findCaster(const TypeInfoPtr& target, Type* source, const Type* dynamicType)
{
    CasterKey key{target, dynamicType};
    const std::uint64_t generation = recentGeneration.load(std::memory_order_acquire);
    RecentCaster& recent = recentSlot(source, key);
    if (recent.generation == generation && recent.source == source && recent.key == key)
        return recent.caster;
    const unsigned revision = memberRevision();
    Miss* missed = missSet(source, key);
    if (knownMiss(missed, source, key, generation, revision))
        return nullptr;
    ValueCaster* found = findCasterUncached(key, source);
    if (found)
        recent = RecentCaster{source, key, found, generation};
    else
        rememberMiss(missed, source, key, generation, revision);
    return found;
}

void forgetRecentCasters()
{
    recentGeneration.fetch_add(1, std::memory_order_acq_rel);
}

namespace {

ValueCaster* findCasterUncached(const CasterKey& key, Type* source)
{
    // The search reads the tables of many types, which the main thread may
    // be adding to while a worker converts.
    auto lock = TypeRegistry::instance().lockForReading();
    const TypeInfoPtr& target = key.target;
    const Type* dynamicType = key.dynamicType;
    if (ValueCaster* registered = source->registeredCaster(key))
        return registered;
    ValueCaster* found = nullptr;
    if (source->lookupFoundCaster(key, found))
        return found;
    if (isIntVariant(source) && target == TypeInfoPtr::of<int>()) {
        source->storeFoundCaster(key, nullptr);
        return nullptr;
    }
    for (int depth = 2; depth <= 7; ++depth) {
        bool cut = false;
        for (int mode = 0; mode <= MODE_ALL; ++mode) {
            ChainSearch search{target, dynamicType, mode, {}};
            if (search.run(source, depth)) {
                ValueCaster* result = search.chain.size() == 1 ? const_cast<ValueCaster*>(search.chain.front())
                                                               : new CompositeCaster(std::move(search.chain));
                source->storeFoundCaster(key, result);
                return result;
            }
            cut = cut || search.cut;
        }
        if (!cut)
            break;
    }
    return nullptr;
}

} // namespace

} // namespace quarn::reflect
