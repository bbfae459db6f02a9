#pragma once

#include <cstddef>

struct lua_State;

namespace quarn::lua {

struct StateLimits;

// Limits of the states made from now on. Memory: a ceiling per state on what
// its allocator hands out while the engine has called into it; exceeding it
// is a Lua memory error. 0 switches the ceiling off.
void setScriptMemoryLimit(std::size_t bytes);
std::size_t getScriptMemoryLimit();
constexpr std::size_t DEFAULT_SCRIPT_MEMORY_LIMIT = std::size_t(512) << 20;

// Instructions one call from the engine may run before it fails with a Lua
// error; 0 (the default) counts nothing. Meant for untrusted content.
void setScriptInstructionBudget(long long instructions);
long long getScriptInstructionBudget();

// A state with the limits above; closed with closeLimitedState.
lua_State* openLimitedState();
void closeLimitedState(lua_State* state);
// Bytes the state's allocator holds now.
std::size_t limitedStateMemory(lua_State* state);

// Lua 5.1 is C: a memory error raised inside a binding's body would jump
// over the body's C++ frames. While a body runs, crossing the ceiling is
// therefore only noted; the binding raises the memory error at its boundary,
// once its frames are gone, however far the body went above the ceiling.
// Returns the previous setting.
bool deferMemoryErrors(lua_State* state, bool defer);
// Whether the ceiling was crossed while deferred since the last ask.
bool takeDeferredMemoryError(lua_State* state);
// Raises Lua's memory error; the caller's C++ objects must be gone.
int raiseMemoryError(lua_State* state);
// Replaces pcall, xpcall and coroutine.resume with forms that, whatever
// error they catch, give the code after them the ceiling it had before.
void installLimitedProtectedCalls(lua_State* state);

// Marks one call from the engine into the state. The outermost one starts
// the instruction count afresh and lets the memory ceiling apply: outside
// calls, where no protected call could catch the error, it does not.
class ScriptCallLimits
{
public:
    explicit ScriptCallLimits(lua_State* state);
    ~ScriptCallLimits();
    ScriptCallLimits(const ScriptCallLimits&) = delete;
    ScriptCallLimits& operator=(const ScriptCallLimits&) = delete;

private:
    lua_State* m_state = nullptr;
    StateLimits* m_limits = nullptr;
    bool m_outermost = false;
    bool m_deferred = false;
};

} // namespace quarn::lua
