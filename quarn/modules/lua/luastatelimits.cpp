#include "quarn/modules/lua/luastatelimits.h"

#include <cstdint>
#include <cstdlib>

#include <lua.hpp>

#include "quarn/core/logger.h"

namespace quarn::lua {

namespace {
constexpr std::uint64_t MARK = 0x71756172'6e4c494dULL;
}

struct StateLimits
{
    // Tells the limits apart from the data of an allocator someone else set.
    std::uint64_t mark = MARK;
    std::size_t used = 0;
    std::size_t limit = 0;
    bool enforcing = false;
    // Inside a binding's body: crossing the ceiling is noted, not raised.
    bool deferring = false;
    bool crossed = false;
    long long budget = 0;
    long long steps = 0;
};

namespace {

// The hook runs every so many instructions; the budget is counted in these steps.
constexpr int HOOK_STEP = 1000;

std::size_t s_memoryLimit = DEFAULT_SCRIPT_MEMORY_LIMIT;
long long s_instructionBudget = 0;

void* limitedAlloc(void* data, void* block, std::size_t oldSize, std::size_t newSize)
{
    auto* limits = static_cast<StateLimits*>(data);
    if (newSize == 0) {
        std::free(block);
        limits->used -= oldSize;
        return nullptr;
    }
    // Shrinking never fails: Lua counts on it. Inside a binding's body no
    // growth fails either, however large: Lua would raise the error over the
    // body's C++ frames. What a body allocates is bounded by what it pushes.
    if (newSize > oldSize && limits->enforcing && limits->limit > 0 &&
        limits->used - oldSize + newSize > limits->limit) {
        if (!limits->deferring)
            return nullptr;
        limits->crossed = true;
    }
    void* result = std::realloc(block, newSize);
    if (result)
        limits->used = limits->used - oldSize + newSize;
    return result;
}

// Found through the allocator's data, which wrappers of the allocator (the
// benchmarks and fuzz targets count allocations) pass on unchanged.
StateLimits* limitsOf(lua_State* state)
{
    void* data = nullptr;
    lua_getallocf(state, &data);
    auto* limits = static_cast<StateLimits*>(data);
    return limits && limits->mark == MARK ? limits : nullptr;
}

void countInstructions(lua_State* state, lua_Debug*)
{
    StateLimits* limits = limitsOf(state);
    if (!limits || !limits->enforcing || limits->budget <= 0)
        return;
    const int count = lua_gethookcount(state);
    limits->steps += count;
    if (limits->steps <= limits->budget) {
        if (count != HOOK_STEP)
            lua_sethook(state, &countInstructions, LUA_MASKCOUNT, HOOK_STEP);
        return;
    }
    // Spent: from now on every instruction fails, so that no pcall in the
    // script keeps the call going.
    lua_sethook(state, &countInstructions, LUA_MASKCOUNT, 1);
    luaL_error(state, "instruction budget of %f exhausted", static_cast<double>(limits->budget));
}

// The protected calls of the base library, each giving the code after it
// the ceiling that code had: an error caught there may have left a
// binding's deferral behind.
int limitedPcall(lua_State* state)
{
    luaL_checkany(state, 1);
    const bool deferred = deferMemoryErrors(state, false);
    const int status = lua_pcall(state, lua_gettop(state) - 1, LUA_MULTRET, 0);
    deferMemoryErrors(state, deferred);
    lua_pushboolean(state, status == 0);
    lua_insert(state, 1);
    return lua_gettop(state);
}

int limitedXpcall(lua_State* state)
{
    luaL_checkany(state, 2);
    lua_settop(state, 2);
    lua_insert(state, 1);
    const bool deferred = deferMemoryErrors(state, false);
    const int status = lua_pcall(state, 0, LUA_MULTRET, 1);
    deferMemoryErrors(state, deferred);
    lua_pushboolean(state, status == 0);
    lua_replace(state, 1);
    return lua_gettop(state);
}

// Upvalue 1: the library's resume, which reports errors as results.
int limitedResume(lua_State* state)
{
    luaL_argcheck(state, lua_type(state, 1) == LUA_TTHREAD, 1, "coroutine expected");
    const bool deferred = deferMemoryErrors(state, false);
    lua_pushvalue(state, lua_upvalueindex(1));
    lua_insert(state, 1);
    lua_call(state, lua_gettop(state) - 1, LUA_MULTRET);
    deferMemoryErrors(state, deferred);
    return lua_gettop(state);
}

int panic(lua_State* state)
{
    const char* message = lua_tostring(state, -1);
    QUARN_LOG(LOG_ERROR) << "Unprotected error in a Lua call: " << (message ? message : "?") << std::endl;
    return 0;
}

} // namespace

void setScriptMemoryLimit(std::size_t bytes)
{
    s_memoryLimit = bytes;
}

std::size_t getScriptMemoryLimit()
{
    return s_memoryLimit;
}

void setScriptInstructionBudget(long long instructions)
{
    s_instructionBudget = instructions > 0 ? instructions : 0;
}

long long getScriptInstructionBudget()
{
    return s_instructionBudget;
}

lua_State* openLimitedState()
{
    auto* limits = new StateLimits;
    limits->limit = s_memoryLimit;
    limits->budget = s_instructionBudget;
    lua_State* state = lua_newstate(&limitedAlloc, limits);
    if (!state) {
        delete limits;
        return nullptr;
    }
    lua_atpanic(state, &panic);
    // Coroutines inherit the hook of the thread that makes them.
    if (limits->budget > 0)
        lua_sethook(state, &countInstructions, LUA_MASKCOUNT, HOOK_STEP);
    return state;
}

void closeLimitedState(lua_State* state)
{
    StateLimits* limits = limitsOf(state);
    lua_close(state);
    // The allocator needs the limits until the very end.
    delete limits;
}

bool deferMemoryErrors(lua_State* state, bool defer)
{
    StateLimits* limits = limitsOf(state);
    if (!limits)
        return false;
    const bool previous = limits->deferring;
    limits->deferring = defer;
    return previous;
}

bool takeDeferredMemoryError(lua_State* state)
{
    StateLimits* limits = limitsOf(state);
    if (!limits || !limits->crossed)
        return false;
    limits->crossed = false;
    return true;
}

int raiseMemoryError(lua_State* state)
{
    StateLimits* limits = limitsOf(state);
    if (limits && limits->enforcing && limits->limit > 0) {
        limits->deferring = false;
        // More than the ceiling allows: Lua's own memory error, status and all.
        lua_newuserdata(state, limits->limit + 1);
    }
    lua_pushliteral(state, "not enough memory");
    return lua_error(state);
}

void installLimitedProtectedCalls(lua_State* state)
{
    lua_pushcfunction(state, &limitedPcall);
    lua_setfield(state, LUA_GLOBALSINDEX, "pcall");
    lua_pushcfunction(state, &limitedXpcall);
    lua_setfield(state, LUA_GLOBALSINDEX, "xpcall");
    lua_getfield(state, LUA_GLOBALSINDEX, "coroutine");
    if (lua_istable(state, -1)) {
        lua_getfield(state, -1, "resume");
        lua_pushcclosure(state, &limitedResume, 1);
        lua_setfield(state, -2, "resume");
    }
    lua_pop(state, 1);
}

std::size_t limitedStateMemory(lua_State* state)
{
    StateLimits* limits = limitsOf(state);
    return limits ? limits->used : 0;
}

ScriptCallLimits::ScriptCallLimits(lua_State* state)
{
    m_limits = limitsOf(state);
    if (!m_limits)
        return;
    m_state = state;
    // Lua code runs under the ceiling; a binding that called it defers again after.
    m_deferred = m_limits->deferring;
    m_limits->deferring = false;
    lua_Debug frame;
    // Lua code already running on this state holds the limits of its own call.
    if (lua_getstack(state, 0, &frame))
        return;
    m_outermost = true;
    m_deferred = false;
    m_limits->crossed = false;
    m_limits->steps = 0;
    m_limits->enforcing = true;
}

ScriptCallLimits::~ScriptCallLimits()
{
    if (!m_limits)
        return;
    m_limits->deferring = m_deferred;
    if (!m_outermost)
        return;
    m_limits->enforcing = false;
    if (m_limits->budget > 0 && lua_gethookcount(m_state) != HOOK_STEP)
        lua_sethook(m_state, &countInstructions, LUA_MASKCOUNT, HOOK_STEP);
}

} // namespace quarn::lua
