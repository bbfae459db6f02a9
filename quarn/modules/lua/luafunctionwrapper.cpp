#include "quarn/modules/lua/luafunctionwrapper.h"

#include <mutex>
#include <unordered_map>
#include <unordered_set>

#include <lua.hpp>

#include "quarn/modules/lua/luaexportvalue.h"
#include "quarn/modules/lua/luastatelimits.h"
#include "quarn/modules/lua/luautility.h"

namespace quarn::lua {

namespace {

bool s_collectAfterCalls = true;

// The live wrappers of every open state, so that its close can empty them.
std::mutex s_wrappersMutex;

std::unordered_map<lua_State*, std::unordered_set<LuaFunctionWrapper*>>& liveWrappers()
{
    static std::unordered_map<lua_State*, std::unordered_set<LuaFunctionWrapper*>> wrappers;
    return wrappers;
}

// Holds the state open while its function runs: the call may drop every
// other holder.
class StateHold
{
public:
    explicit StateHold(lua_State* state) : m_state(state) { addLuaStateReference(state); }
    ~StateHold() { releaseLuaState(m_state); }
    StateHold(const StateHold&) = delete;
    StateHold& operator=(const StateHold&) = delete;

private:
    lua_State* m_state;
};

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

LuaFunctionWrapper::LuaFunctionWrapper(lua_State* state, int index)
{
    attach(mainLuaState(state));
    lua_pushvalue(state, index);
    m_reference = luaL_ref(state, LUA_REGISTRYINDEX);
}

LuaFunctionWrapper::LuaFunctionWrapper(lua_State* state, const char* globalName)
{
    attach(mainLuaState(state));
    lua_getfield(state, LUA_GLOBALSINDEX, globalName);
    if (lua_isfunction(state, -1))
        m_reference = luaL_ref(state, LUA_REGISTRYINDEX);
    else
        lua_pop(state, 1);
}

LuaFunctionWrapper::LuaFunctionWrapper(const LuaFunctionWrapper& other)
{
    if (other.m_state) {
        attach(other.m_state);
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
        detach();
        if (other.m_state)
            attach(other.m_state);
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

void LuaFunctionWrapper::attach(lua_State* state)
{
    {
        std::lock_guard<std::mutex> lock(s_wrappersMutex);
        liveWrappers()[state].insert(this);
    }
    m_state = state;
}

void LuaFunctionWrapper::detach()
{
    if (!m_state)
        return;
    std::lock_guard<std::mutex> lock(s_wrappersMutex);
    auto found = liveWrappers().find(m_state);
    if (found != liveWrappers().end()) {
        found->second.erase(this);
        if (found->second.empty())
            liveWrappers().erase(found);
    }
    m_state = nullptr;
}

void LuaFunctionWrapper::drop()
{
    if (m_state && holdsFunction())
        luaL_unref(m_state, LUA_REGISTRYINDEX, m_reference);
    m_reference = NO_FUNCTION;
    detach();
}

void LuaFunctionWrapper::forgetState(lua_State* state)
{
    std::lock_guard<std::mutex> lock(s_wrappersMutex);
    auto found = liveWrappers().find(state);
    if (found == liveWrappers().end())
        return;
    for (LuaFunctionWrapper* wrapper : found->second) {
        wrapper->m_state = nullptr;
        wrapper->m_reference = NO_FUNCTION;
    }
    liveWrappers().erase(found);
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
    // The call may close the state and empty this wrapper, or destroy it.
    lua_State* state = m_state;
    StateHold hold(state);
    StackRestore restore(state);
    lua_rawgeti(state, LUA_REGISTRYINDEX, m_reference);
    callProtected(state, arguments, count, nullptr);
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
