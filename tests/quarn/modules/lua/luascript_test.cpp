/*
 * Runs small Lua chunks through LuaScript and checks results, exceptions, stack height and the
 * number of open states. Most tests build a script with scriptFrom, which loads the text without
 * running it; the chunk runs at run(), or before the first isDefined() or call(). The lifetime
 * tests note openLuaStateCount(), drop the last holder and compare again, so the order of those
 * steps matters. Other tests work on the fixture's own state through run() and state().
 */
#include <gtest/gtest.h>

#include <string>

#include "quarn/io/parseexception.h"
#include "quarn/logic/script.h"
#include "quarn/modules/lua/luatablewrapper.h"
#include "quarn/reflect/property.h"
#include "tests/quarn/modules/lua/luafixture.h"

namespace quarn::lua::test {
namespace {

using quarn::reflect::Value;

// The origin becomes the chunk name Lua puts in front of error messages, which is why a failure on
// the first line reads "test.lua:1: broken" below.
LuaScriptRefPtr scriptFrom(const std::string& code, const char* origin = "test.lua")
{
    LuaScriptRefPtr script(new LuaScript);
    script->loadString(code, origin);
    return script;
}

class LuaScriptTest : public LuaFixture
{
protected:
    std::vector<std::pair<std::string, std::string>> assets() const override
    {
        // Tests below load this path from inside Lua and expect fromOther() to give 5, so the path
        // and the number have to change together with them.
        return {{"scripts/other.lua", "function fromOther() return 5 end\n"}};
    }
};

TEST_F(LuaScriptTest, IsDefinedRunsTheScriptFirst)
{
    // flag holds false so that a check by truthiness would fail here; in Lua only a nil global
    // counts as missing.
    LuaScriptRefPtr script = scriptFrom("function f() return 1 end\nflag = false\n");
    EXPECT_FALSE(script->hasRun());
    EXPECT_TRUE(script->isDefined("f"));
    EXPECT_TRUE(script->hasRun());
    EXPECT_TRUE(script->isDefined("flag")) << "any value counts";
    EXPECT_FALSE(script->isDefined("missing"));
    EXPECT_FALSE(script->isDefined(""));
}

TEST_F(LuaScriptTest, CallsPassArgumentsAndReturnTheFirstResult)
{
    LuaScriptRefPtr script = scriptFrom("function add(a, b) return a + b, 'ignored' end\n");
    // 2 + 3.5 gives 5.5, and the second result, 'ignored', is dropped.
    EXPECT_EQ(script->call("add", {Value(2), Value(3.5)}).getValue<double>(), 5.5);
    Value untouched(7);
    LuaScript& lua = *script;
    lua.callFunction("", nullptr, 0);
    EXPECT_EQ(untouched.getValue<int>(), 7);
    // A height of 0 shows that the dropped second result did not stay behind on the stack.
    EXPECT_EQ(lua_gettop(script->getState()), 0);
}

TEST_F(LuaScriptTest, FailuresLeaveTheStackAsItWasAndCarryATraceback)
{
    // error() puts the position in front of a string but passes a table through unchanged, so
    // fail() yields a line number to parse and throwTable() yields no text.
    LuaScriptRefPtr script =
        scriptFrom("function fail() error('broken') end\nfunction throwTable() error({}) end\nnumber = 3\n");
    // Run up front, because callLuaFunction below gets only the state and needs the globals to be
    // there already.
    script->run();
    lua_State* state = script->getState();
    // With one value of the test's own on the stack, a failure that pops too much shows up as well
    // as one that leaves something behind.
    lua_pushinteger(state, 99);
    const int height = lua_gettop(state);
    try {
        script->call("fail", {});
        FAIL() << "no exception";
    } catch (const quarn::io::ParseException& e) {
        EXPECT_TRUE(contains(e.what(), "test.lua:1: broken"));
        EXPECT_TRUE(contains(e.what(), "stack traceback:"));
        EXPECT_EQ(e.getLineNumber(), 1);
    }
    EXPECT_EQ(lua_gettop(state), height);
    try {
        script->call("throwTable", {});
        FAIL() << "no exception";
    } catch (const quarn::io::ParseException& e) {
        EXPECT_TRUE(contains(e.what(), "<No error message>\nstack traceback:"));
    }
    EXPECT_EQ(lua_gettop(state), height);
    struct Case
    {
        const char* name;
        const char* message;
    } cases[] = {{"nothing", "Undefined function 'nothing'"}, {"number", "Value is not a function 'number'"}};
    // An undefined name and a global that holds 3 are told apart by message, and both raise
    // LuaException before any Lua code runs.
    for (const Case& c : cases) {
        try {
            callLuaFunction(c.name, state, nullptr, 0, nullptr);
            FAIL() << c.name;
        } catch (const LuaException& e) {
            EXPECT_TRUE(contains(e.what(), c.message)) << e.what();
        }
        EXPECT_EQ(lua_gettop(state), height);
    }
    lua_pop(state, 1);
}

TEST_F(LuaScriptTest, AFailedRunIsRepeatedBeforeTheNextCall)
{
    // count records how often the chunk ran: the first run turns nil into 1 and the repeat makes
    // it 2. The error comes last, so f is already defined when the run fails, yet the script still
    // does not count as run.
    LuaScriptRefPtr script = scriptFrom("count = (count or 0) + 1\nfunction f() return count end\nerror('stop')\n");
    EXPECT_THROW(script->run(), quarn::io::ParseException);
    EXPECT_FALSE(script->hasRun());
    EXPECT_THROW(script->call("f", {}), quarn::io::ParseException) << "the call runs the chunk again first";
    // Read straight from the state, since another call through the script would run the chunk once
    // more and raise count to 3.
    lua_getfield(script->getState(), LUA_GLOBALSINDEX, "count");
    EXPECT_EQ(lua_tonumber(script->getState(), -1), 2);
    lua_pop(script->getState(), 1);
}

TEST_F(LuaScriptTest, SharedScriptsSeeEachOthersGlobalsAndKeepTheOldStateOnReload)
{
    LuaScriptRefPtr owner = scriptFrom("shared = 'from owner'\n");
    owner->run();
    LuaScriptRefPtr first(new LuaScript(owner->getState()));
    first->loadString("function firstValue() return shared end\nfromFirst = 1\n", "first.lua");
    LuaScriptRefPtr second(new LuaScript(owner->getState()));
    second->loadString("function secondValue() return fromFirst end\n", "second.lua");
    // The order of these calls matters: fromFirst exists only after the first script's chunk has
    // run, which this call triggers.
    EXPECT_EQ(first->call("firstValue", {}).getValue<std::string>(), "from owner");
    EXPECT_EQ(second->call("secondValue", {}).getValue<double>(), 1);
    EXPECT_FALSE(first->ownsState());
    EXPECT_EQ(getLuaStateReferenceCount(owner->getState()), 3) << "one holder per script; chunks hold nothing";

    // first and second still hold the old state after the reload, so the fresh one cannot reuse
    // its address and comparing the pointers means something.
    lua_State* old = owner->getState();
    owner->loadString("fresh = true\n", "owner.lua");
    EXPECT_NE(owner->getState(), old);
    EXPECT_FALSE(owner->isDefined("shared")) << "a reload starts from a fresh state";
    EXPECT_EQ(first->call("firstValue", {}).getValue<std::string>(), "from owner");
    // Taken after the reload, so it covers both the old and the fresh state; dropping first and
    // second takes the old state from two holders to none, while the owner's stays open.
    const int states = openLuaStateCount();
    first = nullptr;
    second = nullptr;
    EXPECT_EQ(openLuaStateCount(), states - 1) << "the last shared script closes the old state";
}

TEST_F(LuaScriptTest, ScriptsMadeFromLuaShareTheState)
{
    run("other = createSharedLuaScript(); other:loadFile('scripts/other.lua'); other:run()");
    EXPECT_EQ(number("fromOther()"), 5);
    EXPECT_EQ(getLuaStateReferenceCount(state()), 1) << "a script Lua made does not hold the state";
    // Destroying the script must not give back a reference it never took: one release too many
    // would take the count from 1 to 0 and close the state.
    run("other = nil; collectgarbage()");
    EXPECT_EQ(getLuaStateReferenceCount(state()), 1);
}

// The state keeps the scripts it made in its globals: were they holders of
// the state, neither would ever go.
TEST_F(LuaScriptTest, ScriptsLuaMadeAndKeepsLetTheStateClose)
{
    const int states = openLuaStateCount();
    LuaScriptRefPtr script = scriptFrom("k = createSharedLuaScript()\n"
                                        "loaded = k:createSharedLuaScript('scripts/other.lua')\n");
    script->run();
    EXPECT_EQ(getLuaStateReferenceCount(script->getState()), 1);
    lua_getfield(script->getState(), LUA_GLOBALSINDEX, "loaded");
    // This reference lets the script object outlive the state whose globals hold it, so it can
    // still be questioned after the close.
    LuaScriptRefPtr kept(getValue(script->getState(), -1).getPointer<LuaScript>());
    lua_pop(script->getState(), 1);
    EXPECT_TRUE(kept->isDefined("fromOther")) << "it works while its state lives";
    script = nullptr;
    EXPECT_EQ(openLuaStateCount(), states);
    EXPECT_EQ(kept->getState(), nullptr) << "a script held outside lost its closed state";
    EXPECT_FALSE(kept->isDefined("fromOther"));
    EXPECT_TRUE(kept->call("fromOther", {}).empty());
}

TEST_F(LuaScriptTest, FunctionWrappers)
{
    run("x = 1; function f(v) seen = v end");
    // Baseline for the block below: the count has to match while the wrappers live and again after
    // their destructors have run.
    const int holders = getLuaStateReferenceCount(state());
    {
        LuaFunctionWrapper notAFunction(state(), "x");
        EXPECT_FALSE(notAFunction.holdsFunction());
        LuaFunctionWrapper copy(notAFunction);
        EXPECT_FALSE(copy.holdsFunction());
        EXPECT_EQ(lua_gettop(state()), 0);
        LuaFunctionWrapper function(state(), "f");
        // Starts empty so that the call below goes through a function obtained by assignment, not
        // by construction.
        LuaFunctionWrapper assigned;
        assigned = function;
        Value argument(std::string("hello"));
        assigned.call(&argument, 1);
        EXPECT_EQ(text("seen"), "hello");
        EXPECT_EQ(getLuaStateReferenceCount(state()), holders) << "wrappers do not hold the state";
        // A nil value gets the fixed reference LUA_REFNIL instead of a registry slot, and calling
        // such a wrapper throws.
        lua_pushnil(state());
        LuaFunctionWrapper nil(state(), -1);
        lua_pop(state(), 1);
        EXPECT_EQ(nil.getReference(), LUA_REFNIL);
        EXPECT_THROW(nil.call(nullptr, 0), quarn::io::ParseException);
    }
    EXPECT_EQ(getLuaStateReferenceCount(state()), holders);
}

// Engine objects that the state holds and that keep functions or tables of
// the state: a cycle across the two heaps that must not keep the state open.
TEST_F(LuaScriptTest, CallbacksAndTablesKeptByTheStatesOwnObjectsLetItClose)
{
    using quarn::luatest::Widget;
    // The cases differ in where the way back into the state lies: a callback's upvalue, a
    // partner's callback, a message handler, or a table stored in an action or a message. In the
    // coroutine case the callback is set on the coroutine's own lua_State, which may be collected
    // before the main one.
    const char* const scripts[] = {
        "w = quarn.luatest.Widget('w', 1); w.callback = function() error({}) end",
        "local w = quarn.luatest.Widget('w', 1); w.callback = function() return w end; keep = {w}",
        "w = quarn.luatest.Widget('w', 1); w.partner = quarn.luatest.Widget('p', 2)\n"
        "w.partner.callback = function() return w end; w.callback = w.partner.callback",
        "w = quarn.luatest.Widget('w', 1); w.callback = function() end\n"
        "registerMessageHandler('/luatest/cycle', 'LuaTestPing', function() return w end)",
        "local made = coroutine.wrap(function() w = quarn.luatest.Widget('w', 1); w.callback = function() return w end end)\n"
        "made()",
        "w = quarn.luatest.Widget('w', 1); a = quarn.logic.ScriptAction(); a.functionArguments:add({1, 2, w})",
        "w = quarn.luatest.Widget('w', 1); m = quarn.logic.message.GenericMessage(); m:setParameter('p', {w})",
    };
    for (const char* code : scripts) {
        const int states = openLuaStateCount();
        const int live = Widget::live;
        LuaScriptRefPtr script = scriptFrom(code);
        script->run();
        // Proves that the chunk really made a widget; without it the equal counts after the close
        // would prove nothing.
        EXPECT_GT(Widget::live, live) << code;
        script = nullptr;
        EXPECT_EQ(openLuaStateCount(), states) << code;
        EXPECT_EQ(Widget::live, live) << code;
    }
}

TEST_F(LuaScriptTest, ACallbackOrTableHeldOutsideWorksWhileItsStateLivesAndIsEmptiedAfter)
{
    const int states = openLuaStateCount();
    LuaScriptRefPtr script = scriptFrom("calls = 0; w = quarn.luatest.Widget('w', 1); t = {x = 5}\n"
                                        "w.callback = function(x) calls = calls + x end");
    script->run();
    lua_State* lua = script->getState();
    lua_getfield(lua, LUA_GLOBALSINDEX, "t");
    const Value table = getValue(lua, -1);
    lua_pop(lua, 1);
    // Looked up while the state is open and used again after the close, so the property itself has
    // to cope with a table that has lost its state.
    quarn::reflect::Property* x = table.effectiveType()->getProperty(table, "x");
    EXPECT_EQ(x->getValue(table).getValue<double>(), 5);
    lua_getfield(lua, LUA_GLOBALSINDEX, "w");
    quarn::core::RefPtr<quarn::luatest::Widget> kept(getValue(lua, -1).getPointer<quarn::luatest::Widget>());
    lua_pop(lua, 1);
    // A separate copy of the widget's callback: fire(3) and the copy's call with 4 both add to
    // calls, giving 0 + 3 + 4 = 7.
    LuaFunctionWrapper copy = kept->getCallback();
    kept->fire(3);
    Value four(4);
    copy.call(&four, 1);
    lua_getfield(lua, LUA_GLOBALSINDEX, "calls");
    EXPECT_EQ(lua_tonumber(lua, -1), 7);
    lua_pop(lua, 1);

    script = nullptr;
    EXPECT_EQ(openLuaStateCount(), states) << "the callbacks held outside do not keep the state";
    // The cast gives both addresses the same pointer type, which deducing the type of the braced
    // list requires.
    for (const LuaFunctionWrapper* emptied : {&kept->getCallback(), static_cast<const LuaFunctionWrapper*>(&copy)}) {
        EXPECT_FALSE(emptied->holdsFunction());
        EXPECT_EQ(emptied->getState(), nullptr);
    }
    kept->fire(1);
    copy = kept->getCallback();
    EXPECT_FALSE(copy.holdsFunction()) << "calling and copying an emptied callback does nothing";
    EXPECT_EQ(table.getReference<const LuaTableWrapper>().getState(), nullptr);
    EXPECT_TRUE(x->getValue(table).empty()) << "a field of a closed state reads as nothing";
}

} // namespace
} // namespace quarn::lua::test
