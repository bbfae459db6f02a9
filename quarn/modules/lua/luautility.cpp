/*
 * Keeps Lua states open by a count of holders, turns Lua failures into C++ exceptions and limits
 * script files to source text below the allowed folders. A new state has one holder, and the state
 * closes when the last one is released, or the last outside one once the pump has dropped its
 * handlers. Closing sets a registry flag first, so that releases made by collectors return at
 * once. A file goes through the folder check and then the source check before Lua parses it.
 */
#include "quarn/modules/lua/luautility.h"

#include <ostream>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <new>
#include <sstream>

#include "quarn/assets/assetmanager.h"
#include "quarn/core/logger.h"
#include "quarn/modules/lua/luaregistryreference.h"
#include "quarn/modules/lua/luascriptmessagehandler.h"
#include "quarn/modules/lua/luastatelimits.h"

namespace quarn::lua {

namespace {

constexpr const char* COUNT_KEY = "_RC";
constexpr const char* INTERNAL_KEY = "_IH";
constexpr const char* MAIN_KEY = "_MS";
constexpr const char* CLOSING_KEY = "_CL";

int s_openStates = 0;

// A local static is built on first use, so the directory can be set or read during the start-up of
// other globals.
std::string& userDataDirectory()
{
    static std::string directory;
    return directory;
}

// A missing key reads as 0, which is why newLuaState need not write a count of internal holders.
int readRegistryInt(lua_State* state, const char* key)
{
    lua_getfield(state, LUA_REGISTRYINDEX, key);
    int value = lua_isnumber(state, -1) ? static_cast<int>(lua_tonumber(state, -1)) : 0;
    lua_pop(state, 1);
    return value;
}

void writeRegistryInt(lua_State* state, const char* key, int value)
{
    lua_pushnumber(state, value);
    lua_setfield(state, LUA_REGISTRYINDEX, key);
}

bool isClosing(lua_State* state)
{
    lua_getfield(state, LUA_REGISTRYINDEX, CLOSING_KEY);
    bool closing = lua_toboolean(state, -1) != 0;
    lua_pop(state, 1);
    return closing;
}

void closeState(lua_State* state)
{
    QUARN_LOG(LOG_TRACE) << "Closing Lua state " << static_cast<const void*>(state) << std::endl;
    // Collecting the userdata releases their objects; holders released from
    // there must not count down a state that is going anyway.
    lua_pushboolean(state, 1);
    lua_setfield(state, LUA_REGISTRYINDEX, CLOSING_KEY);
    // Engine objects that outlive the state keep empty callbacks and tables;
    // references made while the collectors run are emptied after them.
    LuaRegistryReference::forgetState(state);
    closeLimitedState(state);
    LuaRegistryReference::forgetState(state);
    --s_openStates;
}

// Compares whole path parts, not characters: /data/scripts2/a.lua is not below /data/scripts, as
// "scripts2" differs from "scripts". A path equal to the root counts as below it. Both paths must
// be normalised first, because ".." is not resolved here.
bool isBelow(const std::filesystem::path& path, const std::filesystem::path& root)
{
    auto pathPart = path.begin();
    for (auto rootPart = root.begin(); rootPart != root.end(); ++rootPart, ++pathPart) {
        if (rootPart->empty() && std::next(rootPart) == root.end())
            return true; // a root written with a trailing separator
        if (pathPart == path.end() || *pathPart != *rootPart)
            return false;
    }
    return true;
}

// Follows links as far as the path exists, so a file that is not there can still be judged. A
// failure gives an empty path, which the callers take as not allowed.
std::filesystem::path normalised(const std::string& path)
{
    std::error_code error;
    std::filesystem::path absolute = std::filesystem::absolute(path, error);
    if (error)
        return {};
    std::filesystem::path canonical = std::filesystem::weakly_canonical(absolute, error);
    return error ? std::filesystem::path() : canonical.lexically_normal();
}

} // namespace

LuaException::LuaException(const std::string& message, const char* file, int line, const char* function)
    : quarn::io::ParseException(message, file, line, function)
{
    setLineNumber(-1);
}

lua_State* newLuaState()
{
    lua_State* state = openLimitedState();
    if (!state)
        throw std::bad_alloc();
    ++s_openStates;
    writeRegistryInt(state, COUNT_KEY, 1);
    setRegistryObject(state, MAIN_KEY, state);
    return state;
}

void addLuaStateReference(lua_State* state)
{
    writeRegistryInt(state, COUNT_KEY, readRegistryInt(state, COUNT_KEY) + 1);
}

int getLuaStateReferenceCount(lua_State* state)
{
    return readRegistryInt(state, COUNT_KEY);
}

void addInternalHolders(lua_State* state, int count)
{
    writeRegistryInt(state, INTERNAL_KEY, readRegistryInt(state, INTERNAL_KEY) + count);
}

// Gives up one hold. With a count of 3 and 2 internal holders, 3 - 1 equals 2, so only handlers
// would remain and the pump drops them. Their own releases come back through this function and
// take the count from 3 to 1, and the state closes here. If something still holds a handler, the
// count stays above 1 and is just lowered.
void releaseLuaState(lua_State* state)
{
    if (!state || isClosing(state))
        return;
    int count = getLuaStateReferenceCount(state);
    if (count == 1) {
        closeState(state);
        return;
    }
    const int internal = readRegistryInt(state, INTERNAL_KEY);
    if (internal > 0 && count - 1 == internal) {
        // Only the message handlers hold the state besides this holder:
        // nothing outside can reach them any more, so they go, and the state
        // with them.
        LuaScriptMessageHandler::dropHandlers(state);
        // Read again, as the dropped handlers have changed the count in the registry.
        count = getLuaStateReferenceCount(state);
        if (count == 1) {
            closeState(state);
            return;
        }
    }
    writeRegistryInt(state, COUNT_KEY, count - 1);
}

int openLuaStateCount()
{
    return s_openStates;
}

// The registry is shared by all threads of a state, so a coroutine finds the main state too. A
// state without the entry is returned as it came.
lua_State* mainLuaState(lua_State* state)
{
    void* main = getRegistryObject(state, MAIN_KEY);
    return main ? static_cast<lua_State*>(main) : state;
}

void setRegistryObject(lua_State* state, const char* key, void* object)
{
    if (object)
        lua_pushlightuserdata(state, object);
    else
        lua_pushnil(state);
    lua_setfield(state, LUA_REGISTRYINDEX, key);
}

void* getRegistryObject(lua_State* state, const char* key)
{
    lua_getfield(state, LUA_REGISTRYINDEX, key);
    void* object = lua_touserdata(state, -1);
    lua_pop(state, 1);
    return object;
}

void checkLuaError(lua_State* state, int status, const char* file, int line, const char* function)
{
    switch (status) {
    case 0:
        return;
    case LUA_ERRRUN:
    case LUA_ERRSYNTAX: {
        if (lua_gettop(state) < 1 || !lua_isstring(state, -1))
            throw quarn::io::IOException("Lua error", std::string(), file, line, function);
        std::size_t length = 0;
        const char* text = lua_tolstring(state, -1, &length);
        std::string message(text, length);
        // The text is copied before the pop, since Lua may collect the string once it is off the
        // stack.
        lua_pop(state, 1);
        std::string fileName;
        int errorLine = -1;
        const std::size_t first = message.find(':');
        if (first != std::string::npos) {
            fileName = message.substr(0, first);
            const std::size_t second = message.find(':', first + 1);
            if (second != std::string::npos)
                errorLine = std::atoi(message.substr(first + 1, second - first - 1).c_str());
        }
        quarn::io::ParseException error(message, file, line, function);
        error.setFileName(fileName);
        error.setLineNumber(errorLine);
        throw error;
    }
    case LUA_ERRMEM:
        throw std::bad_alloc();
    case LUA_ERRERR:
        throw LuaException("Error while running the Lua error handler function!", file, line, function);
    default:
        throw quarn::io::IOException("Unknown Lua error", std::string(), file, line, function);
    }
}

void setUserDataDirectory(const std::string& directory)
{
    userDataDirectory() = directory;
}

const std::string& getUserDataDirectory()
{
    return userDataDirectory();
}

bool isAllowedScriptFile(const std::string& path)
{
    const std::filesystem::path file = normalised(path);
    if (file.empty())
        return false;
    const std::string roots[] = {quarn::assets::AssetManager::instance().getRootDirectory(), userDataDirectory()};
    for (const std::string& root : roots) {
        if (root.empty())
            continue;
        const std::filesystem::path folder = normalised(root);
        if (!folder.empty() && isBelow(file, folder))
            return true;
    }
    return false;
}

bool isFileBelow(const std::string& path, const std::string& folder)
{
    const std::filesystem::path file = normalised(path);
    const std::filesystem::path root = normalised(folder);
    return !file.empty() && !root.empty() && isBelow(file, root);
}

int loadSourceChunk(lua_State* state, const char* data, std::size_t size, const char* chunkName)
{
    // The first byte tells a precompiled chunk from source. The refusal leaves a message on the
    // stack and returns a status, just as a failed parse does, so callers handle both alike.
    if (size > 0 && data[0] == LUA_SIGNATURE[0]) {
        lua_pushfstring(state, "%s: precompiled chunks are not accepted", chunkName && *chunkName ? chunkName : "?");
        return LUA_ERRSYNTAX;
    }
    // lua_load catches its own errors, memory ones included: the ceiling may
    // hold even inside a binding's body, where growth is otherwise let pass.
    const bool deferred = deferMemoryErrors(state, false);
    const int status = luaL_loadbuffer(state, data, size, chunkName);
    deferMemoryErrors(state, deferred);
    return status;
}

int loadSourceFile(lua_State* state, const char* path)
{
    if (!isAllowedScriptFile(path)) {
        lua_pushfstring(state, "cannot open %s: outside the script folders", path);
        return LUA_ERRFILE;
    }
    std::string code;
    {
        std::ifstream in(path, std::ios::binary);
        if (!in) {
            lua_pushfstring(state, "cannot open %s: No such file or directory", path);
            return LUA_ERRFILE;
        }
        std::ostringstream text;
        text << in.rdbuf();
        code = text.str();
    }
    // A first line starting with '#' is skipped as Lua does, keeping the count of lines.
    std::size_t start = 0;
    if (!code.empty() && code[0] == '#') {
        start = code.find('\n');
        if (start == std::string::npos)
            start = code.size();
    }
    // The "@" tells Lua that the rest is a file name, so messages show the path and not a quoted
    // piece of the source.
    const std::string chunkName = std::string("@") + path;
    // Lua itself would take a precompiled chunk after such a line.
    if (start + 1 < code.size() && code[start + 1] == LUA_SIGNATURE[0])
        return loadSourceChunk(state, code.data() + start + 1, code.size() - start - 1, chunkName.c_str());
    return loadSourceChunk(state, code.data() + start, code.size() - start, chunkName.c_str());
}

void protectMetatable(lua_State* state)
{
    // With this field set, getmetatable returns "locked" and setmetatable raises an error.
    lua_pushliteral(state, "locked");
    lua_setfield(state, -2, "__metatable");
}

void callScriptCode(lua_State* state, int arguments, int results)
{
    // An error in the called code jumps past the line that restores the setting. The protected
    // call that catches it, such as limitedPcall, then puts back the setting it saved itself.
    const bool deferred = deferMemoryErrors(state, false);
    lua_call(state, arguments, results);
    deferMemoryErrors(state, deferred);
}

int raiseLuaError(lua_State* state, const char* text)
{
    luaL_where(state, 1);
    // Pushed as plain text, so a "%" in an exception's message is not read as a format. lua_error
    // does not return.
    lua_pushstring(state, text);
    lua_concat(state, 2);
    return lua_error(state);
}

} // namespace quarn::lua
