/*
 * Checks that looking up a member by name on a script object gives the right one when classes
 * reuse each other's names, when an object has a property of its own and when a class gains
 * members between reads. Small C++ classes are registered once with the reflection system, and the
 * fixture puts three of them into globals of a fresh state for each test. The scripts repeat their
 * reads, so that an answer remembered from an earlier read would show if it were used for the
 * wrong class or object.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "quarn/reflect/methodpropertyaccessors.h"
#include "quarn/reflect/property.h"
#include "quarn/reflect/reflectionextension.h"
#include "quarn/reflect/reflector.h"
#include "quarn/reflect/type.h"
#include "quarn/reflect/typeof.h"
#include "tests/quarn/modules/lua/luafixture.h"

namespace quarn::lua::test {
namespace {

// Two classes using the same names for members of the other kind.
class Crate
{
public:
    explicit Crate(int size) : m_size(size) {}
    int size() const { return m_size; }
    std::string getLabel() const { return "crate"; }
    void setSize(int size) { m_size = size; }

private:
    int m_size;
};

class Barrel
{
public:
    int getSize() const { return 2; }
    std::string label() const { return "barrel"; }
};

// Marked objects carry a property "size" of their own, which hides the method.
class Tagged
{
public:
    explicit Tagged(bool marked) : m_marked(marked) {}
    bool marked() const { return m_marked; }
    int size() const { return 3; }

private:
    bool m_marked;
};

// Gains members while scripts run.
class Ledger
{
public:
    int entry() const { return 1; }
};

quarn::reflect::Property* taggedSize()
{
    // Built on the first call and kept for the rest of the program, because the callback below
    // hands out a bare pointer and the property has to outlive each lookup.
    static const std::unique_ptr<quarn::reflect::Property> property = [] {
        auto made = std::make_unique<quarn::reflect::Property>("size", quarn::reflect::typeOf<int>());
        made->setGetter(new quarn::reflect::ConstantPropertyGetter(quarn::reflect::Value(30)));
        return made;
    }();
    return property.get();
}

void registerCacheTypes()
{
    using quarn::reflect::Reflector;
    // SetUp runs before each test while the registered types stay for the whole process, so the
    // flag keeps the second test from registering them again.
    static bool done = false;
    if (done)
        return;
    done = true;
    Reflector<Crate>("quarn::luatest::Crate")
        .constructor<int>()
        .method("size", &Crate::size)
        .method("setSize", &Crate::setSize)
        .property("label", &Crate::getLabel);
    Reflector<Barrel>("quarn::luatest::Barrel")
        .constructor<>()
        .property("size", &Barrel::getSize)
        .method("label", &Barrel::label);
    Reflector<Tagged>("quarn::luatest::Tagged").constructor<bool>().method("size", &Tagged::size);
    quarn::reflect::typeOf<Tagged>()->annotationSet().addAnnotation(new quarn::reflect::ReflectionExtension(
        [](const quarn::reflect::Value& object, const std::string& name) -> quarn::reflect::Property* {
            const Tagged* tagged = object.getPointer<const Tagged>();
            // Null sends the lookup on to the class: an unmarked Tagged answers "size" with the
            // method's 3, a marked one with the property's 30.
            return tagged && tagged->marked() && name == "size" ? taggedSize() : nullptr;
        }));
    Reflector<Ledger>("quarn::luatest::Ledger").constructor<>().method("entry", &Ledger::entry);
}

class LuaMemberCacheTest : public LuaFixture
{
protected:
    void SetUp() override
    {
        registerCacheTypes();
        LuaFixture::SetUp();
        run("Crate = quarn.luatest.Crate; Barrel = quarn.luatest.Barrel; Tagged = quarn.luatest.Tagged");
    }
};

TEST_F(LuaMemberCacheTest, EachClassKeepsWhatItsNamesLeadTo)
{
    // Later rounds ask for names already looked up on both classes. An answer kept by name alone
    // would give the barrel the crate's size method, where b.size has to be the number 2.
    run(R"(
        local a, b, c = Crate(1), Barrel(), Crate(7)
        for round = 1, 3 do
            assert(a:size() == 1 and c:size() == 7, 'method of the first class')
            assert(b.size == 2, 'property of the second class')
            assert(a.label == 'crate' and b:label() == 'barrel', 'the other way round')
        end
        -- A method read from one object works on any object it is given.
        local size = a.size
        assert(size(c) == 7 and c.size(a) == 1)
        c:setSize(8)
        assert(size(c) == 8 and a:size() == 1)
    )");
    EXPECT_TRUE(contains(failure("local x = Barrel().missing"), "Property 'missing' not found in type 'quarn::luatest::Barrel'!"));
    EXPECT_TRUE(contains(failure("Barrel().label = 'x'"), "Property 'label' not found in type 'quarn::luatest::Barrel'!"))
        << "a method is no property to write";
    EXPECT_TRUE(contains(failure("Crate(1).label = 'x'"),
                         "Attempt to modify read-only property 'label' of type 'quarn::luatest::Crate'!"));
}

TEST_F(LuaMemberCacheTest, ObjectsWithMembersOfTheirOwnAreAskedEveryTime)
{
    run(R"(
        local plain, marked = Tagged(false), Tagged(true)
        for round = 1, 3 do
            assert(plain:size() == 3, 'the class method')
            assert(marked.size == 30, 'the property of the marked object')
        end
    )");
}

TEST_F(LuaMemberCacheTest, MembersAddedLaterAreFound)
{
    quarn::reflect::Type* ledger = quarn::reflect::typeOf<Ledger>();
    // The reflected type outlives the test, so a repeated run in one process finds "entry" there
    // and skips the additions; the checks at the end hold either way.
    if (!ledger->findOwnProperty("entry")) {
        // Both names are read before the class changes, "entry" as a method and "total" as a miss.
        // A remembered answer of either kind would fail the checks below.
        run("book = quarn.luatest.Ledger(); assert(book:entry() == 1); assert(not pcall(function() return book.total end))");
        auto* total = new quarn::reflect::Property("total", quarn::reflect::typeOf<int>());
        total->setGetter(new quarn::reflect::ConstantPropertyGetter(quarn::reflect::Value(12)));
        ledger->addProperty(total);
        // A property of the name hides the method read so far.
        auto* entry = new quarn::reflect::Property("entry", quarn::reflect::typeOf<int>());
        entry->setGetter(new quarn::reflect::ConstantPropertyGetter(quarn::reflect::Value(5)));
        ledger->addProperty(entry);
    }
    EXPECT_EQ(number("quarn.luatest.Ledger().total"), 12);
    EXPECT_EQ(number("quarn.luatest.Ledger().entry"), 5);
}

} // namespace
} // namespace quarn::lua::test
