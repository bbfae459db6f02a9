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
template <class X>
Type* typeOf()
{
    TypeRegistry& registry = TypeRegistry::instance();
    using Cache = detail::TypeCache<X>;
    unsigned generation = registry.generation();
    if (Cache::generation.load(std::memory_order_acquire) == generation) [[likely]]
        return Cache::type.load(std::memory_order_relaxed);
    Type* type = registry.getTypeByInfo(TypeInfoPtr::of<X>());
    Cache::type.store(type, std::memory_order_relaxed);
    Cache::generation.store(generation, std::memory_order_release);
    return type;
}

} // namespace quarn::reflect
