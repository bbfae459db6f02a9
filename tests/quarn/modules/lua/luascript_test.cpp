#include <gtest/gtest.h>

#include <string>

#include "quarn/io/parseexception.h"
#include "quarn/logic/script.h"
#include "tests/quarn/modules/lua/luafixture.h"

namespace quarn::lua::test {
namespace {

using quarn::reflect::Value;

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
        return {{"scripts/other.lua", "function fromOther() return 5 end\n"}};
    }
};

TEST_F(LuaScriptTest, IsDefinedRunsTheScriptFirst)
{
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
    EXPECT_EQ(script->call("add", {Value(2), Value(3.5)}).getValue<double>(), 5.5);
    Value untouched(7);
    LuaScript& lua = *script;
    lua.callFunction("", nullptr, 0);
    EXPECT_EQ(untouched.getValue<int>(), 7);
    EXPECT_EQ(lua_gettop(script->getState()), 0);
}

TEST_F(LuaScriptTest, FailuresLeaveTheStackAsItWasAndCarryATraceback)
{
    LuaScriptRefPtr script =
        scriptFrom("function fail() error('broken') end\nfunction throwTable() error({}) end\nnumber = 3\n");
    script->run();
    lua_State* state = script->getState();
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
    LuaScriptRefPtr script = scriptFrom("count = (count or 0) + 1\nfunction f() return count end\nerror('stop')\n");
    EXPECT_THROW(script->run(), quarn::io::ParseException);
    EXPECT_FALSE(script->hasRun());
    EXPECT_THROW(script->call("f", {}), quarn::io::ParseException) << "the call runs the chunk again first";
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
    EXPECT_EQ(first->call("firstValue", {}).getValue<std::string>(), "from owner");
    EXPECT_EQ(second->call("secondValue", {}).getValue<double>(), 1);
    EXPECT_FALSE(first->ownsState());
    EXPECT_EQ(getLuaStateReferenceCount(owner->getState()), 6) << "a script and its chunk, three times";

    lua_State* old = owner->getState();
    owner->loadString("fresh = true\n", "owner.lua");
    EXPECT_NE(owner->getState(), old);
    EXPECT_FALSE(owner->isDefined("shared")) << "a reload starts from a fresh state";
    EXPECT_EQ(first->call("firstValue", {}).getValue<std::string>(), "from owner");
    const int states = openLuaStateCount();
    first = nullptr;
    second = nullptr;
    EXPECT_EQ(openLuaStateCount(), states - 1) << "the last shared script closes the old state";
}

TEST_F(LuaScriptTest, ScriptsMadeFromLuaShareTheState)
{
    run("other = createSharedLuaScript(); other:loadFile('scripts/other.lua'); other:run()");
    EXPECT_EQ(number("fromOther()"), 5);
    run("other = nil; collectgarbage()");
    EXPECT_EQ(getLuaStateReferenceCount(state()), 2) << "the collected script let go of the state: the fixture's script and chunk are left";
}

TEST_F(LuaScriptTest, FunctionWrappers)
{
    run("x = 1; function f(v) seen = v end");
    const int holders = getLuaStateReferenceCount(state());
    {
        LuaFunctionWrapper notAFunction(state(), "x");
        EXPECT_FALSE(notAFunction.holdsFunction());
        LuaFunctionWrapper copy(notAFunction);
        EXPECT_FALSE(copy.holdsFunction());
        EXPECT_EQ(lua_gettop(state()), 0);
        LuaFunctionWrapper function(state(), "f");
        LuaFunctionWrapper assigned;
        assigned = function;
        Value argument(std::string("hello"));
        assigned.call(&argument, 1);
        EXPECT_EQ(text("seen"), "hello");
        EXPECT_EQ(getLuaStateReferenceCount(state()), holders + 4);
        lua_pushnil(state());
        LuaFunctionWrapper nil(state(), -1);
        lua_pop(state(), 1);
        EXPECT_EQ(nil.getReference(), LUA_REFNIL);
        EXPECT_THROW(nil.call(nullptr, 0), quarn::io::ParseException);
    }
    EXPECT_EQ(getLuaStateReferenceCount(state()), holders);
}

} // namespace
} // namespace quarn::lua::test
