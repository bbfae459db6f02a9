/*
 * Checks how reflected containers behave in Lua: indexing, adding, iterating, printing and
 * lifetime. The fixture reaches one object from both sides, as the globals w and c in Lua and as a
 * plain pointer in C++, so a change made on one side is read back on the other. That pointer holds
 * no reference and is good only while Lua still holds the object or something that keeps it.
 */
#include <gtest/gtest.h>

#include <string>

#include "tests/quarn/modules/lua/luafixture.h"

namespace quarn::lua::test {
namespace {

using quarn::luatest::Widget;

class LuaContainerTest : public LuaFixture
{
protected:
    void SetUp() override
    {
        LuaFixture::SetUp();
        // c is taken while the container is still in its initial state and the elements are
        // assigned afterwards, so the tests also rely on c showing the object's live container and
        // not a copy.
        run("w = quarn.luatest.Widget('w', 0); c = w.numbers");
        widget = global("w").getPointer<Widget>();
        widget->numbers() = {10, 20, 30};
    }
    Widget* widget = nullptr;
};

TEST_F(LuaContainerTest, PositionsCountFromZero)
{
    EXPECT_EQ(number("c[0]"), 10);
    EXPECT_EQ(number("c[1]"), 20);
    EXPECT_EQ(number("c['1']"), 20) << "a numeric text is a position";
    EXPECT_EQ(number("c[2.7]"), 30) << "positions are truncated";
    EXPECT_EQ(number("#c"), 3);
    EXPECT_FALSE(failure("local x = c[3]").empty()) << "the getter refuses positions past the end";
    // The position is converted to a 32-bit unsigned number, so -1 wraps to 2^32 - 1.
    EXPECT_TRUE(contains(failure("local x = c[-1]"), "4294967295")) << "-1 asks for position 4294967295";
    EXPECT_TRUE(contains(failure("local x = c[0/0]"), "cannot be passed as unsigned int"));
}

TEST_F(LuaContainerTest, AddReturnsTheValueAndPairsWalksFromOne)
{
    EXPECT_EQ(number("c:add(40)"), 40);
    EXPECT_EQ(number("#c"), 4);
    // Iteration keys are one higher than the positions used for indexing: key 1 comes with the
    // element at c[0].
    run("keys, values = {}, {}; for i, v in pairs(c) do keys[#keys + 1] = i; values[#values + 1] = v end");
    EXPECT_EQ(text("table.concat(keys, ',')"), "1,2,3,4");
    EXPECT_EQ(text("table.concat(values, ',')"), "10,20,30,40");
    EXPECT_EQ(text("tostring(c)"), "10203040") << "element texts without separators";
}

TEST_F(LuaContainerTest, MapsUseKeysAndPrintPairs)
{
    widget->table()["one"] = 1;
    EXPECT_EQ(number("w.table.one"), 1);
    EXPECT_EQ(number("w.table['one']"), 1);
    EXPECT_EQ(text("tostring(w.table)"), "[one: 1]");
}

TEST_F(LuaContainerTest, MissingAccessorsGiveTheirOwnErrors)
{
    struct Case
    {
        const char* code;
        const char* message;
    } cases[] = {
        {"c:clear()", "Container not clearable!"},
        {"c:remove(10)", "Cannot remove elements from container!"},
        {"c[0] = 1", "Container elements cannot be indexed!"},
        {"w.table:add(1)", "Cannot add elements to container!"},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(contains(failure(c.code), c.message)) << c.code;
    EXPECT_EQ(lua_gettop(state()), 0);
}

TEST_F(LuaContainerTest, ContainersAndIteratorsKeepTheirOwnerAlive)
{
    run("it_f, it_s = pairs(c); w = nil");
    lua_gc(state(), LUA_GCCOLLECT, 0);
    // With w cleared and collected, one reference belongs to c and one to the iterator state it_s.
    EXPECT_EQ(widget->getReferenceCount(), 2) << "the container and the iterator hold the owner";
    EXPECT_EQ(number("select(2, it_f(it_s, 0))"), 10);
    EXPECT_EQ(number("c[2]"), 30);
    const int live = Widget::live;
    run("c = nil; it_f, it_s = nil, nil");
    lua_gc(state(), LUA_GCCOLLECT, 0);
    EXPECT_EQ(Widget::live, live - 1);
}

TEST_F(LuaContainerTest, AContainerTypeMadeFromLuaIsDestroyedWithItsUserdata)
{
    // The list is local and unreachable once the snippet ends, while n and s are globals that must
    // outlive it. Position 1 is the second element.
    run("makeNamespaceGlobal('quarn::logic::Script'); local list = ParameterList(); list:add(1); list:add('two'); n = #list; s = list[1]");
    lua_gc(state(), LUA_GCCOLLECT, 0);
    EXPECT_EQ(number("n"), 2);
    EXPECT_EQ(text("s"), "two");
}

} // namespace
} // namespace quarn::lua::test
