#pragma once

#include <cstddef>
#include <cstring>
#include <exception>
#include <stdexcept>
#include <string>

#include <lua.hpp>

#include "quarn/io/parseexception.h"
#include "quarn/modules/lua/luastatelimits.h"

namespace quarn::lua {

// A failure of the Lua binding itself; carries no file and line -1.
class LuaException : public quarn::io::ParseException
{
public:
    LuaException(const std::string& message, const char* file, int line, const char* function);
};

// Thrown inside functions that Lua calls; the guard turns its text into a
// Lua error once the C++ objects of the call are gone.
class LuaScriptError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// States and their holders. The count lives in the state's registry ("_RC").
lua_State* newLuaState();
void addLuaStateReference(lua_State* state);
int getLuaStateReferenceCount(lua_State* state);
void releaseLuaState(lua_State* state);
// Holds a state open for as long as Lua code runs on it: the code may drop
// every other holder.
class LuaStateHold
{
public:
    explicit LuaStateHold(lua_State* state) : m_state(state) { addLuaStateReference(state); }
    ~LuaStateHold() { releaseLuaState(m_state); }
    LuaStateHold(const LuaStateHold&) = delete;
    LuaStateHold& operator=(const LuaStateHold&) = delete;

private:
    lua_State* m_state;
};
// States made and not yet closed in this process.
int openLuaStateCount();
// The state a thread of the state belongs to; holders keep the main one.
lua_State* mainLuaState(lua_State* state);
// Holders that live inside the state (message handlers and their functions):
// when only they are left besides the releasing one, the pump drops them.
void addInternalHolders(lua_State* state, int count);

void setRegistryObject(lua_State* state, const char* key, void* object);
void* getRegistryObject(lua_State* state, const char* key);

// Throws for a non-zero status of a Lua load or protected call.
void checkLuaError(lua_State* state, int status, const char* file, int line, const char* function);

// The folders whose files scripts may load besides the assets: the asset
// manager's root and the user data folder.
void setUserDataDirectory(const std::string& directory);
const std::string& getUserDataDirectory();
bool isAllowedScriptFile(const std::string& path);
// Whether the real path of the file (links and ".." followed) lies below the
// real path of the folder.
bool isFileBelow(const std::string& path, const std::string& folder);

// Loads source text only: a precompiled chunk is refused with a syntax error,
// as Lua has no verifier for them. Never raises a Lua error.
int loadSourceChunk(lua_State* state, const char* data, std::size_t size, const char* chunkName);
// Loads a file below the allowed folders (see above) the way loadfile does.
int loadSourceFile(lua_State* state, const char* path);

// Gives the metatable on top of the stack a "__metatable" field, so that
// getmetatable and setmetatable never hand a script the engine's metatables.
void protectMetatable(lua_State* state);

// Raises text (not a format) as a Lua error led by the caller's position.
int raiseLuaError(lua_State* state, const char* text);

namespace detail {
inline void copyMessage(char* buffer, std::size_t size, const char* text)
{
    std::strncpy(buffer, text ? text : "", size - 1);
    buffer[size - 1] = '\0';
}
} // namespace detail

// Lua 5.1 is C: its errors jump over C++ frames. Every function Lua calls
// runs its body through this guard, which catches every exception and
// raises the Lua error only after the body's objects are destroyed. The
// memory ceiling is deferred while the body runs (see deferMemoryErrors);
// its error, too, is raised here.
template <int (*Body)(lua_State*)>
int guarded(lua_State* state)
{
    char message[1024];
    message[0] = '\0';
    const bool deferred = deferMemoryErrors(state, true);
    try {
        const int results = Body(state);
        deferMemoryErrors(state, deferred);
        if (!takeDeferredMemoryError(state))
            return results;
        return raiseMemoryError(state);
    } catch (const std::exception& e) {
        detail::copyMessage(message, sizeof(message), e.what());
    } catch (...) {
        detail::copyMessage(message, sizeof(message), "Unknown error!");
    }
    deferMemoryErrors(state, deferred);
    if (takeDeferredMemoryError(state))
        return raiseMemoryError(state);
    return raiseLuaError(state, message);
}

// Runs Lua code from a binding's body as lua_call does, under the ceiling;
// the body must hold no C++ objects that an error would skip.
void callScriptCode(lua_State* state, int arguments, int results);

} // namespace quarn::lua
