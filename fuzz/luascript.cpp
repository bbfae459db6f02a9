// Runs each input as a Lua script with the test types registered, under an
// instruction-count hook and a capped allocator. Whatever the script does
// must end in a Lua error at most, with the stack balanced; precompiled
// chunks must never load. (A Lua-owned object keeping a function of its own
// state keeps that state open; such inputs show up as leaks.)
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <string>

#include <lua.hpp>

#include "quarn/core/debug/stacktrace.h"
#include "quarn/modules/lua/luascript.h"
#include "quarn/modules/lua/luautility.h"
#include "tests/support/luatesttypes.h"

namespace {

const bool g_stackTracesOff = (quarn::core::debug::StackTrace::enabled = false, true);

constexpr std::size_t HEAP_LIMIT = 32u * 1024u * 1024u;
constexpr int INSTRUCTION_STEP = 1000;
constexpr int INSTRUCTION_STEPS = 20000;

struct Budget
{
    lua_Alloc allocator = nullptr;
    void* data = nullptr;
    std::size_t used = 0;
    int steps = 0;
};

Budget g_budget;

void* cappedAlloc(void* data, void* block, std::size_t oldSize, std::size_t newSize)
{
    if (newSize > oldSize && g_budget.used + (newSize - oldSize) > HEAP_LIMIT)
        return nullptr;
    void* result = g_budget.allocator(data, block, oldSize, newSize);
    if (result || newSize == 0)
        g_budget.used = g_budget.used - oldSize + newSize;
    return result;
}

void countInstructions(lua_State* state, lua_Debug*)
{
    if (++g_budget.steps > INSTRUCTION_STEPS)
        luaL_error(state, "instruction limit reached");
}

void check(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    quarn::luatest::registerTypes();
    const std::string code(reinterpret_cast<const char*>(data), size);
    const bool precompiled = size > 0 && data[0] == LUA_SIGNATURE[0];
    {
        quarn::lua::LuaScriptRefPtr script(new quarn::lua::LuaScript);
        bool loaded = true;
        try {
            script->loadString(code, "fuzz.lua");
        } catch (const std::exception&) {
            loaded = false;
        }
        check(!(precompiled && loaded));
        lua_State* state = script->getState();
        if (loaded && state) {
            g_budget.allocator = lua_getallocf(state, &g_budget.data);
            g_budget.used = static_cast<std::size_t>(lua_gc(state, LUA_GCCOUNT, 0)) * 1024u;
            g_budget.steps = 0;
            lua_setallocf(state, cappedAlloc, g_budget.data);
            lua_sethook(state, countInstructions, LUA_MASKCOUNT, INSTRUCTION_STEP);
            try {
                script->run();
            } catch (const std::exception&) {
            }
            check(lua_gettop(state) == 0);
            // The state closes with its own allocator and without the budget.
            lua_sethook(state, nullptr, 0, 0);
            lua_setallocf(state, g_budget.allocator, g_budget.data);
        }
    }
    return 0;
}
