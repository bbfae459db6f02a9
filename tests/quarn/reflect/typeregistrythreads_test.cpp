#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <utility>

#include "quarn/reflect/type.h"
#include "quarn/reflect/typeinfoptr.h"
#include "quarn/reflect/typeregistry.h"

namespace quarn::reflect {
namespace {

template <int N> struct Tag
{
};

constexpr int TAGS = 200;

template <int... N> void nameTags(TypeRegistry& registry, std::integer_sequence<int, N...>)
{
    (registry.getType(TypeInfoPtr::of<Tag<N>>(), "quarnthreadtest::Tag" + std::to_string(N)), ...);
}

template <int... N> bool allTagsFound(TypeRegistry& registry, std::integer_sequence<int, N...>)
{
    return ((registry.getTypeByName("quarnthreadtest::Tag" + std::to_string(N)) ==
             registry.findType(TypeInfoPtr::of<Tag<N>>())) && ...);
}

// A texture decode finds its importers on a worker thread while the main
// thread goes on registering types: the look-ups meet the new types safely.
TEST(TypeRegistryThreads, WorkersLookTypesUpWhileTheMainThreadMakesThem)
{
    TypeRegistry& registry = TypeRegistry::instance();
    Type* integer = registry.getTypeByInfo(TypeInfoPtr::of<int>());
    std::atomic<bool> done{false};
    std::atomic<int> misses{0}, rounds{0};
    std::thread worker([&] {
        for (; !done.load(); rounds.fetch_add(1)) {
            if (registry.findType(TypeInfoPtr::of<int>()) != integer || registry.getTypeByName("int") != integer ||
                registry.getObjectTypeByInfo(typeid(int)) != integer)
                misses.fetch_add(1);
            if (registry.getDerivedTypes(integer).empty() || !registry.containsNamespace("quarn"))
                misses.fetch_add(1);
            registry.getTypeByInfo(TypeInfoPtr::of<const int&>());
        }
    });
    while (rounds.load() == 0)
        std::this_thread::yield();
    nameTags(registry, std::make_integer_sequence<int, TAGS>());
    done.store(true);
    worker.join();
    EXPECT_EQ(misses.load(), 0);
    EXPECT_TRUE(allTagsFound(registry, std::make_integer_sequence<int, TAGS>()));
    EXPECT_TRUE(registry.containsNamespace("quarnthreadtest"));
}

} // namespace
} // namespace quarn::reflect
