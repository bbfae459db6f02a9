/*
 * Works on the containers inside a struct purely through reflection: the members are registered
 * once with small accessor objects, and the tests then count, iterate, read, add and remove
 * through those. The owner value holds the struct's address, so a change made by an accessor shows
 * in the struct itself. The accessors a property was given also decide whether it is read-only.
 */
#include <map>
#include <stdexcept>
#include <vector>

#include <gtest/gtest.h>

#include "quarn/core/outofboundsexception.h"
#include "quarn/reflect/containerproperty.h"
#include "quarn/reflect/methodcallert.h"
#include "quarn/reflect/methodelementaccessors.h"
#include "quarn/reflect/reflector.h"
#include "quarn/reflect/stlcontaineraccessors.h"

using namespace quarn::reflect;

namespace {

struct Bag
{
    std::vector<int> items;
    std::map<std::string, int> scores;
    // Registered with an iterator and a counter only, as the read-only counterpart of items.
    std::vector<int> shown;
    void add(int item) { items.push_back(item); }
};

using Items = MemberContainerGetter<Bag, std::vector<int>>;
using Scores = MemberContainerGetter<Bag, std::map<std::string, int>>;

// Runs before each test of the fixture, but the registered type outlives them all. The static flag
// keeps the properties from being added a second time.
void reflectBag()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    Reflector<Bag> bag("quarn::reflecttest::Bag");
    Items items{&Bag::items};
    Property* property =
        addContainerProperty(bag, "items", new STLContainerElementIterator<Items>(items),
                             new STLContainerElementCounter<Items>(items), new STLContainerElementAdder<Items>(items),
                             new STLContainerElementRemover<Items>(items));
    // Reading by position is attached separately, after the property exists; the indexed reads in
    // the tests depend on this line.
    property->annotationSet().containerAnnotation()->setElementGetter(new IndexedElementGetter<Items>(items));
    Scores scores{&Bag::scores};
    addMapProperty(bag, "scores", new STLContainerElementCounter<Scores>(scores),
                   new StdMapElementIterator<Scores>(scores), new StdMapElementGetter<Scores>(scores));
    Items shown{&Bag::shown};
    addContainerProperty(bag, "shown", new STLContainerElementIterator<Items>(shown),
                         new STLContainerElementCounter<Items>(shown));
}

class ContainerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        reflectBag();
        // Holds 2 twice so that removal by value can be told from removal by position.
        bag.items = {1, 2, 2, 3};
        bag.scores = {{"b", 2}, {"a", 1}};
    }
    ContainerAnnotation& annotation(const char* name)
    {
        // Both lookups are used unchecked, so the name must be that of a container property
        // registered in reflectBag.
        return *typeOf<Bag>()->findOwnProperty(name)->getContainerAnnotation();
    }

    Bag bag;
    // Wraps the address, not a copy, so what SetUp assigns later is visible through it.
    Value owner{&bag};
};

TEST_F(ContainerTest, CountsIteratesAndReadsByPosition)
{
    ContainerAnnotation& items = annotation("items");
    EXPECT_EQ(items.elementCounter()->count(owner), 4u);
    EXPECT_FALSE(items.elementCounter()->empty(owner));
    // An iterator remembers its position, so each walk uses its own copy and leaves the
    // annotation's one untouched. The caller owns the clone.
    std::unique_ptr<ElementIterator> iterator(items.elementIterator()->clone());
    // hasNext starts the walk. Calling next before it gives an empty value and must not swallow an
    // element, as the loop below still sees all four.
    EXPECT_TRUE(iterator->next(owner).empty()) << "not started";
    std::vector<int> seen;
    while (iterator->hasNext(owner))
        seen.push_back(iterator->next(owner).getValue<int>());
    EXPECT_EQ(seen, bag.items);

    Value element;
    items.elementGetter()->get(owner, Value(2u), element);
    EXPECT_EQ(element.getValue<int>(), 2);
    try {
        // Positions run from 0, so 4 is the first one past the end of four elements; the upper
        // bound in the message is the size, not the last index.
        items.elementGetter()->get(owner, Value(4u), element);
        ADD_FAILURE() << "no exception";
    } catch (const quarn::core::OutOfBoundsException& e) {
        EXPECT_EQ(e.getMessage(), "Index 4 out of bounds [0:4]!");
    }
    EXPECT_THROW(items.elementGetter()->get(owner, Value(-1), element), quarn::core::OutOfBoundsException);
}

TEST_F(ContainerTest, AddsAndRemoves)
{
    ContainerAnnotation& items = annotation("items");
    EXPECT_FALSE(items.isReadOnly());
    EXPECT_FALSE(typeOf<Bag>()->findOwnProperty("items")->isReadOnly());
    // The short is converted to the element type; the caller need not match it exactly.
    items.elementAdder()->add(owner, Value(short(9)));
    EXPECT_EQ(bag.items.back(), 9);
    // The argument is a value, not a position: 1, 2, 2, 3, 9 becomes 1, 3, 9, whereas dropping
    // position 2 would leave one of the twos.
    items.elementRemover()->remove(owner, Value(2));
    EXPECT_EQ(bag.items, (std::vector<int>{1, 3, 9})) << "both twos go";
    items.elementRemover()->clear(owner);
    EXPECT_TRUE(items.elementCounter()->empty(owner));

    EXPECT_TRUE(annotation("shown").isReadOnly());
    EXPECT_TRUE(typeOf<Bag>()->findOwnProperty("shown")->isReadOnly());
}

TEST(ContainerAnnotationTest, AnAccessorThatChangesTheContainerAddedLaterMakesItWritable)
{
    struct NoSetter : ElementSetter
    {
        // Does nothing, because only the presence of a setter counts for the read-only answer, not
        // what it does. Setting null counts as having none.
        void set(const Value&, const Value&, const Value&) const override {}
    };
    ContainerAnnotation annotation;
    EXPECT_TRUE(annotation.isReadOnly()) << "a counter and an iterator only";
    annotation.setElementSetter(nullptr);
    EXPECT_TRUE(annotation.isReadOnly());
    annotation.setElementSetter(new NoSetter);
    EXPECT_FALSE(annotation.isReadOnly());
}

TEST_F(ContainerTest, Maps)
{
    // A cast to a reference throws if the annotation is not a map's, so no null check is needed.
    auto& scores = dynamic_cast<MapAnnotation&>(annotation("scores"));
    Value result;
    scores.elementGetter()->get(owner, Value(std::string("b")), result);
    EXPECT_EQ(result.getValue<int>(), 2);
    EXPECT_TRUE(scores.elementGetter()->contains(owner, Value(std::string("a"))));
    try {
        // A missing key is an error that names the key; contains is the way to ask first.
        scores.elementGetter()->get(owner, Value(std::string("zz")), result);
        ADD_FAILURE() << "no exception";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Key not found: zz!");
    }
    std::unique_ptr<ElementIterator> iterator(scores.elementIterator()->clone());
    // The general iterator gives only elements; the key and its mapped value are reached through
    // the map iterator.
    auto* map = dynamic_cast<MapElementIterator*>(iterator.get());
    ASSERT_NE(map, nullptr);
    EXPECT_TRUE(map->key().empty());
    std::string keys;
    while (iterator->hasNext(owner)) {
        iterator->next(owner);
        keys += map->key().getValue<std::string>() + "=" + map->mappedValue().toString() + ";";
    }
    // b was put in first, but std::map walks in key order, so a comes out first.
    EXPECT_EQ(keys, "a=1;b=2;");
}

TEST_F(ContainerTest, ContainerPropertiesAreNotReadWhole)
{
    Property* items = typeOf<Bag>()->findOwnProperty("items");
    // Asking for the container as one value throws. Printing still works, as a list for the vector
    // and as key:value pairs for the map.
    EXPECT_THROW(items->getValue(owner), quarn::core::Exception);
    std::string printed = owner.toString();
    EXPECT_NE(printed.find("items=[1, 2, 2, 3]\n"), std::string::npos) << printed;
    EXPECT_NE(printed.find("scores=[a:1, b:2]\n"), std::string::npos) << printed;
}

TEST_F(ContainerTest, MethodBoundRemoverWithoutClear)
{
    // The second argument is the method for clearing, and null means there is none. The first is
    // not called in this test, so any method taking one int will do.
    MethodElementRemover remover(makeMethodCaller(&Bag::add), nullptr);
    try {
        remover.clear(owner);
        ADD_FAILURE() << "no exception";
    } catch (const quarn::core::Exception& e) {
        EXPECT_EQ(e.getMessage(), "Clearing of this container not supported!");
    }
    MethodElementAdder adder(makeMethodCaller(&Bag::add));
    // The same kind of caller, used for its real purpose: the value goes to Bag::add as its
    // argument and ends up in items.
    adder.add(owner, Value(5));
    EXPECT_EQ(bag.items.back(), 5);
}

} // namespace
