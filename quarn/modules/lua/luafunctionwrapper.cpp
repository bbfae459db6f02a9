/*
 * Runs Lua functions for engine code, whether kept in a wrapper or looked up by global name. Both
 * routes leave the function on top of the stack and meet in callProtected, which pushes the
 * reflected arguments, makes the protected call under the script limits and path rule, and
 * converts one result back. Guard objects put the stack height back on every way out, exceptions
 * included. The switch for the closing collection is one variable shared by all states.
 */
#include "quarn/modules/lua/luafunctionwrapper.h"

#include <lua.hpp>

#include "quarn/assets/scriptfilerule.h"
#include "quarn/modules/lua/luaexportvalue.h"
#include "quarn/modules/lua/luasandbox.h"
#include "quarn/modules/lua/luastatelimits.h"
#include "quarn/modules/lua/luautility.h"

namespace quarn::lua {

namespace {

bool s_collectAfterCalls = true;

// Restores the stack height, then collects, however the call ends.
class CallCleanup
{
public:
    explicit CallCleanup(lua_State* state) : m_state(state), m_top(lua_gettop(state)) {}
    ~CallCleanup()
    {
        // The stack is cut before collecting, because values still on it count as reachable and
        // would survive the collection.
        lua_settop(m_state, m_top);
        if (s_collectAfterCalls)
            lua_gc(m_state, LUA_GCCOLLECT, 0);
    }
    CallCleanup(const CallCleanup&) = delete;
    CallCleanup& operator=(const CallCleanup&) = delete;

private:
    lua_State* m_state;
    int m_top;
};

class StackRestore
{
public:
    explicit StackRestore(lua_State* state) : m_state(state), m_top(lua_gettop(state)) {}
    ~StackRestore() { lua_settop(m_state, m_top); }
    StackRestore(const StackRestore&) = delete;
    StackRestore& operator=(const StackRestore&) = delete;

private:
    lua_State* m_state;
    int m_top;
};

} // namespace

LuaFunctionWrapper::LuaFunctionWrapper(lua_State* state, int index) : LuaRegistryReference(NO_FUNCTION)
{
    attach(state);
    lua_pushvalue(state, index);
    takeTop(state);
}

// A global that is missing or not a function is popped again, and the wrapper then holds nothing.
LuaFunctionWrapper::LuaFunctionWrapper(lua_State* state, const char* globalName) : LuaRegistryReference(NO_FUNCTION)
{
    attach(state);
    lua_getfield(state, LUA_GLOBALSINDEX, globalName);
    if (lua_isfunction(state, -1))
        takeTop(state);
    else
        lua_pop(state, 1);
}

void LuaFunctionWrapper::call(const quarn::reflect::Value* arguments, int count) const
{
    if (!getState() || !holdsFunction())
        return;
    // The call may close the state and empty this wrapper, or destroy it.
    lua_State* state = getState();
    LuaStateHold hold(state);
    // Declared after the hold, so it is destroyed first and resets the stack while the state is
    // still held.
    StackRestore restore(state);
    push(state);
    callProtected(state, arguments, count, nullptr);
}

void callProtected(lua_State* state, const quarn::reflect::Value* arguments, int count,
                   quarn::reflect::Value* result, const char* functionName)
{
    CallCleanup cleanup(state);
    const int function = lua_gettop(state);
    lua_pushcfunction(state, &tracebackHandler);
    const int handler = lua_gettop(state);
    // lua_pcall consumes the function and its arguments, so a copy is called and the original
    // keeps its slot. With the function at 5, the handler sits at 6, the copy at 7 and two
    // arguments at 8 and 9; the result lands at 7, and cleanup cuts back to 5.
    lua_pushvalue(state, function);
    for (int i = 0; i < count; ++i)
        pushValue(state, arguments[i], nullptr, false);
    // Lives outside the block so that errors are handled after the limits and the path rule have
    // ended.
    int status = 0;
    {
        // Only the protected call itself can turn a limit into a Lua error.
        ScriptCallLimits limits(state);
        // Whatever the script calls may hand one of its names to a loader,
        // however deep in the engine: the asset manager holds it to the
        // script's path rule while the call runs.
        const quarn::assets::ScriptFileRule::Scope paths(&checkScriptPath);
        status = lua_pcall(state, count, 1, handler);
    }
    if (status != 0)
        checkLuaError(state, status, "quarn/modules/lua/luafunctionwrapper", __LINE__, functionName);
    // Read before the cleanup drops the slot; a function that returns nothing yields nil here.
    if (result)
        *result = getValue(state, -1);
}

int tracebackHandler(lua_State* state)
{
    lua_settop(state, 1);
    if (!lua_isstring(state, 1)) {
        lua_pushliteral(state, "<No error message>");
        lua_replace(state, 1);
    }
    lua_getfield(state, LUA_GLOBALSINDEX, "debug");
    if (!lua_istable(state, -1)) {
        lua_pop(state, 1);
        return 1;
    }
    lua_getfield(state, -1, "traceback");
    if (!lua_isfunction(state, -1)) {
        // Removes the debug table and the non-function, leaving the plain message on top as the
        // return value.
        lua_pop(state, 2);
        return 1;
    }
    lua_pushvalue(state, 1);
    // Level 1 would be this handler, so the trace starts at its caller.
    lua_pushinteger(state, 2);
    lua_call(state, 2, 1);
    return 1;
}

void callLuaFunction(const std::string& name, lua_State* state, const quarn::reflect::Value* arguments, int count,
                     quarn::reflect::Value* result)
{
    StackRestore restore(state);
    lua_getfield(state, LUA_GLOBALSINDEX, name.c_str());
    if (lua_isnil(state, -1))
        throw LuaException("Undefined function '" + name + "'", QUARN_SOURCE_POSITION);
    if (!lua_isfunction(state, -1))
        throw LuaException("Value is not a function '" + name + "'", QUARN_SOURCE_POSITION);
    callProtected(state, arguments, count, result);
}

void setCollectAfterCalls(bool collect)
{
    s_collectAfterCalls = collect;
}

bool getCollectAfterCalls()
{
    return s_collectAfterCalls;
}

} // namespace quarn::lua
