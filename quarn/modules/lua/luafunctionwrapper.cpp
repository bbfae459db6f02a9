#include "quarn/modules/lua/luafunctionwrapper.h"

#include <lua.hpp>

#include "quarn/modules/lua/luaexportvalue.h"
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

LuaFunctionWrapper::LuaFunctionWrapper(lua_State* state, int index) : m_state(mainLuaState(state))
{
    addLuaStateReference(m_state);
    lua_pushvalue(state, index);
    m_reference = luaL_ref(state, LUA_REGISTRYINDEX);
}

LuaFunctionWrapper::LuaFunctionWrapper(lua_State* state, const char* globalName) : m_state(mainLuaState(state))
{
    addLuaStateReference(m_state);
    lua_getfield(state, LUA_GLOBALSINDEX, globalName);
    if (lua_isfunction(state, -1))
        m_reference = luaL_ref(state, LUA_REGISTRYINDEX);
    else
        lua_pop(state, 1);
}

LuaFunctionWrapper::LuaFunctionWrapper(const LuaFunctionWrapper& other)
{
    if (other.m_state) {
        m_state = other.m_state;
        addLuaStateReference(m_state);
        if (other.holdsFunction()) {
            lua_rawgeti(m_state, LUA_REGISTRYINDEX, other.m_reference);
            m_reference = luaL_ref(m_state, LUA_REGISTRYINDEX);
        }
    }
}

LuaFunctionWrapper& LuaFunctionWrapper::operator=(const LuaFunctionWrapper& other)
{
    if (this == &other)
        return *this;
    if (m_state && holdsFunction())
        luaL_unref(m_state, LUA_REGISTRYINDEX, m_reference);
    m_reference = NO_FUNCTION;
    if (m_state != other.m_state) {
        if (other.m_state)
            addLuaStateReference(other.m_state);
        lua_State* old = m_state;
        m_state = other.m_state;
        releaseLuaState(old);
    }
    if (other.holdsFunction()) {
        lua_rawgeti(m_state, LUA_REGISTRYINDEX, other.m_reference);
        m_reference = luaL_ref(m_state, LUA_REGISTRYINDEX);
    }
    return *this;
}

LuaFunctionWrapper::~LuaFunctionWrapper()
{
    drop();
}

void LuaFunctionWrapper::drop()
{
    if (!m_state)
        return;
    if (holdsFunction())
        luaL_unref(m_state, LUA_REGISTRYINDEX, m_reference);
    m_reference = NO_FUNCTION;
    lua_State* state = m_state;
    m_state = nullptr;
    releaseLuaState(state);
}

void LuaFunctionWrapper::push(lua_State* state) const
{
    if (holdsFunction())
        lua_rawgeti(state, LUA_REGISTRYINDEX, m_reference);
    else
        lua_pushnil(state);
}

void LuaFunctionWrapper::call(const quarn::reflect::Value* arguments, int count) const
{
    if (!m_state || !holdsFunction())
        return;
    StackRestore restore(m_state);
    lua_rawgeti(m_state, LUA_REGISTRYINDEX, m_reference);
    callProtected(m_state, arguments, count, nullptr);
}

void callProtected(lua_State* state, const quarn::reflect::Value* arguments, int count,
                   quarn::reflect::Value* result, const char* functionName)
{
    CallCleanup cleanup(state);
    const int function = lua_gettop(state);
    lua_pushcfunction(state, &tracebackHandler);
    const int handler = lua_gettop(state);
    lua_pushvalue(state, function);
    for (int i = 0; i < count; ++i)
        pushValue(state, arguments[i], nullptr, false);
    int status = 0;
    {
        // Only the protected call itself can turn a limit into a Lua error.
        ScriptCallLimits limits(state);
        status = lua_pcall(state, count, 1, handler);
    }
    if (status != 0)
        checkLuaError(state, status, "quarn/modules/lua/luafunctionwrapper", __LINE__, functionName);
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
        lua_pop(state, 2);
        return 1;
    }
    lua_pushvalue(state, 1);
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
