/*
 * Checks how single values cross between Lua and the reflection layer: properties, methods,
 * argument conversion, constructors, operators, callbacks and object lifetime. Most tests use the
 * globals Widget and w made in SetUp, where w starts with a count of 5, and compare what Lua
 * reports with the C++ object behind w. Changes to w persist within a test, so several expected
 * numbers build on earlier calls. The last tests use the state directly to check how stack entries
 * become reflected values.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "quarn/core/exception.h"
#include "quarn/modules/lua/luafunctionwrapper.h"
#include "quarn/modules/lua/luatablewrapper.h"
#include "quarn/reflect/property.h"
#include "quarn/reflect/type.h"
#include "quarn/reflect/typeof.h"
#include "tests/quarn/modules/lua/luafixture.h"

namespace quarn::lua::test {
namespace {

using quarn::luatest::Plain;
using quarn::luatest::Widget;
using quarn::reflect::Value;

class LuaValueTest : public LuaFixture
{
protected:
    void SetUp() override
    {
        LuaFixture::SetUp();
        run("Widget = quarn.luatest.Widget; w = Widget('w', 5)");
    }
};

TEST_F(LuaValueTest, PropertiesReadAndWriteThroughTheObject)
{
    EXPECT_EQ(number("w.count"), 5);
    run("w.count = 9; w.name = 'renamed'; w.ratio = 0.5; w.flag = false");
    Widget* widget = global("w").getPointer<Widget>();
    ASSERT_NE(widget, nullptr);
    EXPECT_EQ(widget->getCount(), 9);
    EXPECT_EQ(widget->getName(), "renamed");
    EXPECT_FLOAT_EQ(widget->getRatio(), 0.5f);
    EXPECT_FALSE(widget->getFlag());
    EXPECT_FALSE(truth("w.flag"));
    // The value lies above 2147483647, so passing it through a signed int on the way to Lua would
    // turn it negative.
    widget->setBig(3000000000u);
    EXPECT_EQ(number("w.big"), 3000000000.0) << "unsigned values above the int range stay unsigned";
}

TEST_F(LuaValueTest, MemberErrorsNameTheMemberAndType)
{
    EXPECT_TRUE(contains(failure("local x = w.missing"), "Property 'missing' not found in type 'quarn::luatest::Widget'!"));
    EXPECT_TRUE(contains(failure("w.missing = 1"), "Property 'missing' not found in type 'quarn::luatest::Widget'!"));
    EXPECT_TRUE(contains(failure("w.id = 1"), "Attempt to modify read-only property 'id' of type 'quarn::luatest::Widget'!"));
    EXPECT_TRUE(contains(failure("local x = Widget.nothing"),
                         "Static property 'nothing' not found in type 'quarn::luatest::Widget'!"));
    EXPECT_EQ(number("w.count"), 5) << "failed assignments leave the object alone";
}

TEST_F(LuaValueTest, MethodsTakeTheObjectByColonOrAsFirstArgument)
{
    // add changes the object: 5 + 2 gives 7, and the second call goes on from there to 10.
    EXPECT_EQ(number("w:add(2)"), 7);
    EXPECT_EQ(number("w.add(w, 3)"), 10);
    EXPECT_EQ(text("w:greet('you')"), "w greets you");
    EXPECT_EQ(number("Widget.twice(21)"), 42) << "static methods through the type";
    const std::string dotted = failure("w.add()");
    EXPECT_TRUE(contains(dotted, "No instance given for method '")) << dotted;
    EXPECT_TRUE(contains(dotted, "Please type ':' instead of '.'!"));
    EXPECT_TRUE(contains(failure("w:sum(1)"), "Wrong number of arguments for method '"));
    EXPECT_TRUE(contains(failure("w()"), "Cannot call objects of type"));
}

TEST_F(LuaValueTest, NumbersAndTextsAreAdaptedToParameterTypes)
{
    // Each call starts from a fresh count of 0, so the result is the converted argument itself.
    // Fractions are cut toward zero, and numbers for an unsigned parameter wrap modulo 2^32: -1
    // becomes 4294967295 and 2^32 + 5 becomes 5.
    struct Case
    {
        const char* call;
        double expected;
    } cases[] = {
        {"Widget('a', 0):add(2.9)", 2},      {"Widget('a', 0):add(-2.9)", -2},
        {"Widget('a', 0):add('12')", 12},    {"Widget('a', 0):addUnsigned(-1)", 4294967295.0},
        {"Widget('a', 0):addUnsigned(2^32 + 5)", 5},
    };
    for (const Case& c : cases)
        EXPECT_EQ(number(c.call), c.expected) << c.call;
    run("w.ratio = '12'");
    EXPECT_FLOAT_EQ(global("w").getPointer<Widget>()->getRatio(), 12.0f);
}

TEST_F(LuaValueTest, NumbersTheParameterCannotHoldRaiseLuaErrors)
{
    // A signed parameter takes no number outside its range. An unsigned one wraps, but not without
    // limit: 2^63 and -2^64 are refused, as is 0/0, which is not a number.
    const char* refused[] = {"w:add(0/0)", "w:add(2^31)", "w:add(-2^31 - 1)", "w:add(1/0)", "w:add('99999999999')",
                             "w:addUnsigned(0/0)", "w:addUnsigned(2^63)", "w:addUnsigned(-2^64)"};
    for (const char* call : refused)
        EXPECT_TRUE(contains(failure(call), "cannot be passed as")) << call;
    // The count must still be 5 here: 2147483642 + 5 is exactly the largest int, so a refused call
    // that had changed the object would show up.
    EXPECT_EQ(number("w:add(2^31 - 1 - 5)"), 2147483647.0) << "the largest int still passes";
    EXPECT_EQ(lua_gettop(state()), 0);
}

TEST_F(LuaValueTest, NumbersNamingAnEnumerationValuePassAsThatValue)
{
    struct Case
    {
        const char* code;
        Widget::Mood mood; // after the code ran
    } accepted[] = {
        {"w:setMood(4)", Widget::CROSS},       {"w:setMood(1)", Widget::CALM},
        {"w:setMood(4.0)", Widget::CROSS},     {"w:setMood(Widget.CALM)", Widget::CALM},
        {"w.mood = 4", Widget::CROSS},         {"w.mood = Widget.CALM", Widget::CALM},
        {"assert(w:isMood(1, 5))", Widget::CALM},
    };
    for (const Case& c : accepted) {
        run("w.mood = Widget.CROSS; w.mood = Widget.CALM; " + std::string(c.code));
        EXPECT_EQ(global("w").getPointer<Widget>()->getMood(), c.mood) << c.code;
    }

    // Pairs a snippet with the number as the message must print it. 2^40 + 1 matters because its
    // low 32 bits are 1, the number of CALM, so a check made after narrowing would accept it.
    struct Refusal
    {
        const char* code;
        const char* number;
    } refused[] = {
        {"w:setMood(2)", "2"},     {"w:setMood(0)", "0"},         {"w:setMood(1.5)", "1.5"},
        {"w:setMood(-1)", "-1"},   {"w:setMood(2^40 + 1)", "1099511627777"}, {"w.mood = 3", "3"},
        {"w:isMood(5, 5)", "5"},
    };
    for (const Refusal& r : refused) {
        // Starting from CROSS makes a refused call that still wrote another mood visible below.
        run("w.mood = Widget.CROSS");
        const std::string message = failure(r.code);
        EXPECT_TRUE(contains(message, "Number " + std::string(r.number) +
                                          " cannot be passed as quarn::luatest::Widget::Mood!"))
            << r.code << ": " << message;
        EXPECT_EQ(global("w").getPointer<Widget>()->getMood(), Widget::CROSS) << r.code << " left it alone";
    }
    // How 0/0 is printed depends on the C library, so only the rest of the message is compared.
    EXPECT_TRUE(contains(failure("w:setMood(0/0)"), "cannot be passed as quarn::luatest::Widget::Mood!"));
    EXPECT_TRUE(contains(failure("w:setMood('CALM')"), "Failed to convert value from 'std::string'"))
        << "only numbers are taken for enumerations";
    EXPECT_EQ(lua_gettop(state()), 0);
}

// nil has no type of its own, so the type of the property decides what it becomes: false for a
// flag, a null pointer for an object.
TEST_F(LuaValueTest, NilBecomesFalseOrATypedNullPointer)
{
    run("w.flag = nil");
    EXPECT_FALSE(global("w").getPointer<Widget>()->getFlag());
    run("w.partner = Widget('p', 1)");
    EXPECT_TRUE(truth("w:hasPartner()"));
    run("w.partner = nil");
    EXPECT_FALSE(truth("w:hasPartner()"));
}

TEST_F(LuaValueTest, TypesConstructAndChooseAmongConstructors)
{
    EXPECT_EQ(text("Widget().name"), "");
    // The count is given as text, so this passes only if constructor arguments are converted like
    // method arguments.
    EXPECT_EQ(number("Widget('x', '4').count"), 4) << "the declared constructor adapts its arguments";
    EXPECT_TRUE(contains(failure("Widget(1, 2, 3)"), "No compatible constructor for type 'quarn::luatest::Widget'"));
    EXPECT_TRUE(contains(failure("quarn.luatest.Shape()"), "Abstract type 'quarn::luatest::Shape' cannot be instantiated!"));
}

TEST_F(LuaValueTest, ObjectsMadeFromLuaAreDestroyedOnceWhenCollected)
{
    // The counter is static and may hold counts from earlier tests, so it is reset first. p is
    // local and unreachable after the snippet, which lets the full collection destroy it.
    Plain::destroyed = 0;
    run("local p = quarn.luatest.Plain(3); assert(p.value == 3)");
    lua_gc(state(), LUA_GCCOLLECT, 0);
    EXPECT_EQ(Plain::destroyed, 1);
    const int live = Widget::live;
    run("local c = w:makeChild()");
    EXPECT_EQ(Widget::live, live) << "a counted object returned to Lua goes with its userdata";
    run("kept = w:makeChild()");
    Widget* child = global("kept").getPointer<Widget>();
    // The counted reference must be taken while kept still holds the child, since the raw pointer
    // would not keep it alive once the global is cleared.
    quarn::core::RefPtr<Widget> held(child);
    run("kept = nil");
    EXPECT_EQ(held->getName(), "w.child") << "the engine's reference keeps it";
    EXPECT_EQ(held->getReferenceCount(), 1);
}

TEST_F(LuaValueTest, ComparisonTextAndArithmetic)
{
    EXPECT_TRUE(truth("Widget('a', 1) == Widget('a', 1)")) << "equal values in different userdata";
    EXPECT_FALSE(truth("Widget('a', 1) == Widget('a', 2)"));
    EXPECT_TRUE(truth("Widget('a', 1) ~= quarn.luatest.Plain(1)"));
    EXPECT_TRUE(contains(text("tostring(w)"), "quarn::luatest::Widget: 0x"));
    EXPECT_EQ(number("w + 3"), 8);
    EXPECT_EQ(number("-w"), -5);
    // The number has no handler for the addition, so Lua uses the one of w but keeps the operand
    // order. The handler then finds 3 where it needs a reflected value first.
    EXPECT_TRUE(contains(failure("local x = 3 + w"), "quarn::reflect::Value expected"));
    EXPECT_TRUE(contains(failure("local x = w * 2"), "does not support operator*!"));
    EXPECT_TRUE(contains(failure("local x = -quarn.luatest.Plain(1)"), "does not support unary operator '-'!"));
    EXPECT_TRUE(contains(failure("local x = w < w"), "<"));
}

TEST_F(LuaValueTest, AFunctionKeptByTheEngineComesBackAsTheSameFunction)
{
    run("calls = {}; f = function(x) calls[#calls + 1] = x end; w.callback = f");
    // Functions compare by identity in Lua, so reading the property must give back f itself and
    // not a new function that calls it.
    EXPECT_TRUE(truth("w.callback == f"));
    global("w").getPointer<Widget>()->fire(4);
    EXPECT_EQ(number("calls[1]"), 4);
}

TEST_F(LuaValueTest, GetValueReadsOnlyTheBindingsUserdata)
{
    // newproxy(true) makes a userdata with a metatable of its own, so having a metatable is not
    // enough to be taken for a value record.
    run("proxy = newproxy(true)");
    lua_getfield(state(), LUA_GLOBALSINDEX, "proxy");
    EXPECT_TRUE(getValue(state(), -1).empty()) << "a userdata of someone else is no value record";
    EXPECT_EQ(toValueUserdata(state(), -1), nullptr);
    lua_pop(state(), 1);
    // A light userdata is a bare pointer, so its memory must not be read as a value record.
    lua_pushlightuserdata(state(), this);
    EXPECT_TRUE(getValue(state(), -1).empty());
    lua_pop(state(), 1);
    // Position 5 lies past the top of the stack. That is an exception, unlike an unknown userdata,
    // which gives an empty value.
    EXPECT_THROW(getValue(state(), 5), quarn::core::Exception);
}

TEST_F(LuaValueTest, LuaTypesBecomeReflectedValues)
{
    run("t = {answer = 42, name = 'deep', flag = true}");
    const int holders = getLuaStateReferenceCount(state());
    Value table = global("t");
    ASSERT_EQ(table.type(), quarn::reflect::typeOf<LuaTableWrapper>());
    // The lookup is given the table along with the name, because the keys belong to this one table
    // and not to the wrapper type that all tables share.
    quarn::reflect::Property* answer = table.effectiveType()->getProperty(table, "answer");
    ASSERT_NE(answer, nullptr);
    EXPECT_EQ(answer->getValue(table).getValue<double>(), 42);
    EXPECT_EQ(table.effectiveType()->getProperty(table, "name")->getValue(table).getValue<std::string>(), "deep");
    EXPECT_EQ(answer->type(), quarn::reflect::typeOf<double>());
    EXPECT_EQ(getLuaStateReferenceCount(state()), holders) << "a table wrapper does not hold its state";
    EXPECT_EQ(convertLuaType(LUA_TNIL), quarn::reflect::typeOf<void>());
    EXPECT_THROW(convertLuaType(LUA_TFUNCTION), quarn::core::Exception);
    // Lua reads the escape as a zero byte, giving three bytes. The expected string needs its
    // explicit length, or it would end after the first letter.
    run("s = 'a\\0b'");
    EXPECT_EQ(global("s").getValue<std::string>(), std::string("a\0b", 3));
}

TEST_F(LuaValueTest, ExceptionTextIsRaisedAsTextNotAsAFormat)
{
    // The name comes back inside the error text. Used as a format, that text would make %s look
    // for an argument nobody passed.
    const std::string message = failure("local x = w['nothing%s%n']");
    EXPECT_TRUE(contains(message, "Property 'nothing%s%n' not found")) << message;
}

} // namespace
} // namespace quarn::lua::test
