/*
 * Runs look-ups on a worker thread while the main thread changes the shared TypeRegistry, to show
 * that both can go on at once. Each test gets the types it compares against, starts the worker,
 * waits until it has finished one round, makes its changes, sets done and joins. Templates over an
 * integer sequence supply hundreds of distinct types, which keeps the changes going long enough to
 * overlap with the worker's loop. Results that the worker gathers are checked after the join.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <utility>

#include "quarn/reflect/findcaster.h"
#include "quarn/reflect/registercaster.h"
#include "quarn/reflect/registervariants.h"
#include "quarn/reflect/type.h"
#include "quarn/reflect/typeinfoptr.h"
#include "quarn/reflect/typeregistry.h"
#include "quarn/reflect/value.h"

namespace quarn::reflect {
namespace {

// An empty class, but a separate identity for each N, so one template yields as many new types as
// a test wants.
template <int N> struct Tag
{
};

constexpr int TAGS = 200;

// The fold over the comma operator makes one registration per N, in rising order, at run time.
template <int... N> void nameTags(TypeRegistry& registry, std::integer_sequence<int, N...>)
{
    (registry.getType(TypeInfoPtr::of<Tag<N>>(), "quarnthreadtest::Tag" + std::to_string(N)), ...);
}

template <int... N> bool allTagsFound(TypeRegistry& registry, std::integer_sequence<int, N...>)
{
    // Finding by name and finding by identity must lead to the same object; the fold stops at the
    // first N where they differ.
    return ((registry.getTypeByName("quarnthreadtest::Tag" + std::to_string(N)) ==
             registry.findType(TypeInfoPtr::of<Tag<N>>())) && ...);
}

// A texture decode finds its importers on a worker thread while the main
// thread goes on registering types: the look-ups meet the new types safely.
TEST(TypeRegistryThreads, WorkersLookTypesUpWhileTheMainThreadMakesThem)
{
    TypeRegistry& registry = TypeRegistry::instance();
    // Fetched before the worker starts, so the worker has a fixed pointer to compare its results
    // with.
    Type* integer = registry.getTypeByInfo(TypeInfoPtr::of<int>());
    std::atomic<bool> done{false};
    std::atomic<int> misses{0}, rounds{0};
    std::thread worker([&] {
        // The counter goes up after a whole round, so a nonzero value tells the main thread that
        // each look-up has run at least once.
        for (; !done.load(); rounds.fetch_add(1)) {
            if (registry.findType(TypeInfoPtr::of<int>()) != integer || registry.getTypeByName("int") != integer ||
                registry.getObjectTypeByInfo(typeid(int)) != integer)
                misses.fetch_add(1);
            // A type counts among its own derived types, so the list for int has an entry even
            // though nothing derives from it.
            if (registry.getDerivedTypes(integer).empty() || !registry.containsNamespace("quarn"))
                misses.fetch_add(1);
            // This call creates the type if it is not there yet, so the worker can change the
            // registry too and is not purely a reader.
            registry.getTypeByInfo(TypeInfoPtr::of<const int&>());
        }
    });
    // Without this wait the main thread could be finished before the worker has even started, and
    // nothing would overlap.
    while (rounds.load() == 0)
        std::this_thread::yield();
    nameTags(registry, std::make_integer_sequence<int, TAGS>());
    done.store(true);
    // The worker uses locals of this test by reference, so it has to end before they go.
    // Destroying a thread that is still joinable would also terminate the program.
    worker.join();
    EXPECT_EQ(misses.load(), 0);
    EXPECT_TRUE(allTagsFound(registry, std::make_integer_sequence<int, TAGS>()));
    EXPECT_TRUE(registry.containsNamespace("quarnthreadtest"));
}

// Derived does not inherit from Base in C++; the relation exists in the registry alone, through
// addBase.
template <int N> struct Derived
{
};
struct Base
{
};
struct Target
{
};

// Converts nothing; only its place in the source type's table matters.
template <int N> class TagCaster : public ValueCaster
{
public:
    TagCaster() : ValueCaster(CAST_STATIC) {}
    // Hands the result back untouched, which is enough because the tests look casters up without
    // running them.
    Value& cast(Value& result, const Value&) const override { return result; }
    TypeInfoPtr getSourceType() const override { return TypeInfoPtr::of<Derived<N>>(); }
    TypeInfoPtr getTargetType() const override { return TypeInfoPtr::of<Target>(); }
};

constexpr int DERIVED = 300;

// For each N the type is named and given its base before its caster is registered, so bases and
// casters change in turn while the worker walks them.
template <int... N> void deriveAndCast(TypeRegistry& registry, Type* base, std::integer_sequence<int, N...>)
{
    ((registry.getType(TypeInfoPtr::of<Derived<N>>(), "quarnthreadtest::Derived" + std::to_string(N))->addBase(base),
      registerCaster<TagCaster<N>>()),
     ...);
}

// Module loads on first use register classes with bases and conversions
// while a worker finds importers by base type and converts values: the
// worker's walks over every type's bases and casters meet the edits safely.
TEST(TypeRegistryThreads, WorkersWalkBasesAndCastersWhileTheMainThreadAddsThem)
{
    TypeRegistry& registry = TypeRegistry::instance();
    Type* base = registry.getType(TypeInfoPtr::of<Base>(), "quarnthreadtest::Base");
    Type* integer = registry.getTypeByInfo(TypeInfoPtr::of<int>());
    std::atomic<bool> done{false};
    std::atomic<int> rounds{0};
    std::atomic<std::size_t> derived{0};
    std::thread worker([&] {
        for (; !done.load(); rounds.fetch_add(1)) {
            // The size depends on how far the main thread has got, so it is stored without a
            // check; the final count is tested after the join.
            derived.store(registry.getDerivedTypes(base).size());
            findCaster(TypeInfoPtr::of<Target>(), integer, nullptr);
            // Derived<0> does not exist until the main thread makes it, so early rounds can get
            // null here and skip the search.
            if (Type* first = registry.findType(TypeInfoPtr::of<Derived<0>>()))
                findCaster(TypeInfoPtr::of<Target>(), first, nullptr);
        }
    });
    while (rounds.load() == 0)
        std::this_thread::yield();
    deriveAndCast(registry, base, std::make_integer_sequence<int, DERIVED>());
    done.store(true);
    worker.join();
    // The base is in its own list, hence 300 + 1 = 301.
    EXPECT_EQ(registry.getDerivedTypes(base).size(), DERIVED + 1u) << "the base and every derived type";
    Type* last = registry.findType(TypeInfoPtr::of<Derived<DERIVED - 1>>());
    ASSERT_NE(last, nullptr);
    EXPECT_NE(findCaster(TypeInfoPtr::of<Target>(), last, nullptr), nullptr);
}

template <int N> struct Named
{
};

constexpr int NAMED = 100;

// Unlike getType with a name, registerVariants also names the pointer and reference forms, which
// means renaming types the registry already holds.
template <int... N> void registerNamed(std::integer_sequence<int, N...>)
{
    (registerVariants<Named<N>>("quarnthreadtest::Named" + std::to_string(N)), ...);
}

template <int... N> bool allNamedFound(TypeRegistry& registry, std::integer_sequence<int, N...>)
{
    return ((registry.getTypeByName("quarnthreadtest::Named" + std::to_string(N)) ==
             registry.findType(TypeInfoPtr::of<Named<N>>())) && ...);
}

// A registration names the pointer and reference variants of its class after
// making them, while a worker's look-up by name indexes every type's name.
TEST(TypeRegistryThreads, WorkersLookTypesUpByNameWhileTheMainThreadNamesVariants)
{
    TypeRegistry& registry = TypeRegistry::instance();
    Type* integer = registry.getTypeByInfo(TypeInfoPtr::of<int>());
    std::atomic<bool> done{false};
    std::atomic<int> misses{0}, rounds{0};
    std::thread worker([&] {
        for (; !done.load(); rounds.fetch_add(1))
            if (registry.getTypeByName("int") != integer)
                misses.fetch_add(1);
    });
    while (rounds.load() == 0)
        std::this_thread::yield();
    registerNamed(std::make_integer_sequence<int, NAMED>());
    done.store(true);
    worker.join();
    EXPECT_EQ(misses.load(), 0);
    EXPECT_TRUE(allNamedFound(registry, std::make_integer_sequence<int, NAMED>()));
}

} // namespace
} // namespace quarn::reflect
