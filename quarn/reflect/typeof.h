#pragma once

#include <atomic>

#include "quarn/reflect/typeinfoptr.h"
#include "quarn/reflect/typeregistry.h"

namespace quarn::reflect {

namespace detail {
// One cache per program type: the Type pointer and the registry generation
// it belongs to, so that a cleared registry is asked again.
template <class X>
struct TypeCache
{
    static inline std::atomic<Type*> type{nullptr};
    static inline std::atomic<unsigned> generation{0};
};
} // namespace detail

// The registry's Type for the program type X (T, T&, const T&, T*, const T*,
// RefPtr<C>); an X that no registration named gets an unnamed Type.
namespace detail {
// The first look-up after a change of the registry; apart from typeOf so
// that the cached answer is inlined into every caller.
template <class X>
[[gnu::noinline]] Type* lookUpType(TypeRegistry& registry, unsigned generation)
{
    using Cache = TypeCache<X>;
    Type* type = registry.getTypeByInfo(TypeInfoPtr::of<X>());
    Cache::type.store(type, std::memory_order_relaxed);
    Cache::generation.store(generation, std::memory_order_release);
    return type;
}
} // namespace detail

template <class X>
inline Type* typeOf()
{
    TypeRegistry& registry = TypeRegistry::instance();
    using Cache = detail::TypeCache<X>;
    unsigned generation = registry.generation();
    if (Cache::generation.load(std::memory_order_acquire) == generation) [[likely]]
        return Cache::type.load(std::memory_order_relaxed);
    return detail::lookUpType<X>(registry, generation);
}

} // namespace quarn::reflect
