/*
 * Prepares a Lua state for engine scripts: a reduced set of standard libraries, the quarn
 * namespace, and replacements for the functions that print or load code. exportLuaInterface is the
 * entry point and does nothing when the quarn global already exists. Types are resolved on demand
 * by an __index closure that turns a dotted path into a :: name and asks the type registry. When
 * scripts load code by name, assets are tried before files on disk. Functions that handle C++
 * objects are registered through guarded, and those that work on the Lua stack alone are
 * registered bare.
 */
#include "quarn/modules/lua/luaexport.h"

#include <ostream>
#include <filesystem>
#include <istream>
#include <string>
#include <system_error>
#include <vector>

#include <lua.hpp>

#include "quarn/assets/asset.h"
#include "quarn/assets/assetmanager.h"
#include "quarn/assets/coderesource.h"
#include "quarn/core/logger.h"
#include "quarn/core/system/platform.h"
#include "quarn/io/moduleregistry.h"
#include "quarn/modules/lua/luaexportvalue.h"
#include "quarn/modules/lua/luafunctionwrapper.h"
#include "quarn/modules/lua/luamessagehandler.h"
#include "quarn/modules/lua/luasandbox.h"
#include "quarn/modules/lua/luascript.h"
#include "quarn/modules/lua/luascriptmessagehandler.h"
#include "quarn/modules/lua/luautility.h"
#include "quarn/reflect/type.h"
#include "quarn/reflect/typeregistry.h"

namespace quarn::lua {

using quarn::reflect::Type;
using quarn::reflect::TypeRegistry;
using quarn::reflect::Value;

namespace {

// Registry names of namespace lookups stay below this length.
constexpr std::size_t MAX_TYPE_NAME = 247;

// The search goes on behind the inserted text, so a replacement that contains the searched text is
// not replaced again. The searched text must not be empty, as it would match at every position and
// the loop would not end.
std::string replaceAll(std::string text, const std::string& from, const std::string& to)
{
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

bool fileExists(const std::string& path)
{
    // With the error_code overload, a path that cannot be examined counts as no file instead of
    // throwing.
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

// Pushes exactly one value. If the _G field no longer holds a table, the real globals table is
// pushed instead.
void pushGlobalsTable(lua_State* state)
{
    lua_getfield(state, LUA_GLOBALSINDEX, "_G");
    if (!lua_istable(state, -1)) {
        lua_pop(state, 1);
        lua_pushvalue(state, LUA_GLOBALSINDEX);
    }
}

// Declared ahead because the two functions need each other: createNamespaceTable puts this one
// into the metatable, and this one creates the child tables.
int namespaceIndexBody(lua_State* state);

// Stores a new namespace table under the dotted name in the globals table.
void createNamespaceTable(lua_State* state, const std::string& dottedName)
{
    pushGlobalsTable(state);
    // The name is pushed twice, here as the key in the globals table and below as the closure's
    // upvalue, which tells namespaceIndexBody which namespace it serves.
    lua_pushlstring(state, dottedName.data(), dottedName.size());
    lua_newtable(state);
    lua_newtable(state);
    lua_pushlstring(state, dottedName.data(), dottedName.size());
    lua_pushcclosure(state, &guarded<namespaceIndexBody>, 1);
    lua_setfield(state, -2, "__index");
    protectMetatable(state);
    lua_setmetatable(state, -2);
    // A raw write, so a metatable on the globals table cannot intercept it.
    lua_rawset(state, -3);
    lua_pop(state, 1);
}

// Runs when a namespace table has no such key. For quarn.graphics, the upvalue "quarn" and the key
// "graphics" give "quarn::graphics"; if that is a namespace, its table is stored in the globals as
// "quarn.graphics", and a lookup of Image in it asks for "quarn::graphics::Image". The result is
// not stored in the parent table, so the same access comes through here again.
int namespaceIndexBody(lua_State* state)
{
    // Checked before the first std::string exists, since a Lua error may leave by a jump that runs
    // no destructors. From here on, problems are thrown as LuaScriptError.
    luaL_checkstring(state, 2);
    std::string dotted = lua_tostring(state, lua_upvalueindex(1));
    std::string key = lua_tostring(state, 2);
    std::string name = replaceAll(dotted, ".", "::") + "::" + key;
    if (name.size() > MAX_TYPE_NAME)
        throw LuaScriptError("Type name too long!");
    TypeRegistry& registry = TypeRegistry::instance();
    // Types come first: a name that is both a type and a namespace yields the type.
    if (Type* type = registry.getTypeByName(name)) {
        if (isHiddenFromScripts(type))
            throw LuaScriptError("Type '" + name + "' is not available to scripts!");
        return pushValue(state, Value(static_cast<const Type*>(type)), nullptr, false);
    }
    // A namespace not known at first is accepted only if the module registry has a module for the
    // name and a second look then finds the namespace.
    if (!registry.containsNamespace(name) &&
        (!quarn::io::ModuleRegistry::instanceMutable().hasModuleForType(name) || !registry.containsNamespace(name)))
        throw LuaScriptError("Unknown type '" + name + "'!");
    const std::string child = dotted + "." + key;
    createNamespaceTable(state, child);
    pushGlobalsTable(state);
    lua_getfield(state, -1, child.c_str());
    // Drops the globals table from beneath the result, leaving the new table on top to be
    // returned.
    lua_remove(state, -2);
    return 1;
}

int makeNamespaceGlobalBody(lua_State* state)
{
    luaL_checkstring(state, 1);
    const std::string prefix = lua_tostring(state, 1);
    // The prefix is passed on as the script wrote it, without the dot to :: translation that the
    // __index lookup does.
    for (Type* type : TypeRegistry::getNamespaceTypes(prefix)) {
        if (type->referencedType() || !type->identity().isPlain() || isHiddenFromScripts(type))
            continue;
        pushValue(state, Value(static_cast<const Type*>(type)), nullptr, false);
        // Overwrites a global of the same name, so of two types with equal undecorated names the
        // later one stays.
        lua_setfield(state, LUA_GLOBALSINDEX, type->getUndecoratedName().c_str());
    }
    return 0;
}

int printBody(lua_State* state)
{
    const int count = lua_gettop(state);
    // Looked up on every call, so a tostring that a script has replaced takes effect. It lands at
    // index count + 1 and stays there while the loop piles up strings above it.
    lua_getfield(state, LUA_GLOBALSINDEX, "tostring");
    for (int i = 1; i <= count; ++i) {
        if (i > 1)
            lua_pushliteral(state, "\t");
        lua_pushvalue(state, count + 1);
        lua_pushvalue(state, i);
        // Takes the copied function and its argument off the stack and leaves one result, which
        // must be a string or a number for the concatenation.
        callScriptCode(state, 1, 1);
        if (!lua_isstring(state, -1))
            return luaL_error(state, "'tostring' must return a string to 'print'");
    }
    // Joins the strings and the tabs between them: 3 arguments make 3 + 2 = 5 pieces. Without
    // arguments, concatenating 0 values pushes an empty string, so there is a text to log in that
    // case too.
    lua_concat(state, count > 0 ? 2 * count - 1 : 0);
    std::size_t length = 0;
    const char* text = lua_tolstring(state, -1, &length);
    // Built with its length, so zero bytes inside the text do not cut it short.
    QUARN_LOG(LOG_INFO) << std::string(text, length) << std::endl;
    return 0;
}

int pairs(lua_State* state)
{
    luaL_checkany(state, 1);
    if (luaL_getmetafield(state, 1, "__pairs")) {
        // Puts the metamethod below the arguments so that it is called with all of them.
        // Afterwards the stack holds nothing but its results, and all are returned.
        lua_insert(state, 1);
        lua_call(state, lua_gettop(state) - 1, LUA_MULTRET);
        return lua_gettop(state);
    }
    // Without __pairs, the usual triple is returned: the next function kept as upvalue, the value
    // itself and nil as the starting key.
    lua_pushvalue(state, lua_upvalueindex(1));
    lua_pushvalue(state, 1);
    lua_pushnil(state);
    return 3;
}

// Loads the asset of that name; false when there is none. The status of
// the load is stored.
bool loadAsset(lua_State* state, const std::string& name, int& status)
{
    quarn::assets::AssetRefPtr asset = quarn::assets::AssetManager::instanceMutable().openAsset(name);
    if (!asset || !asset->getStream())
        return false;
    // The leading @ tells Lua that the chunk name is a file name, so messages show the path.
    const std::string chunkName = "@" + asset->getDescription().getPath();
    std::string code;
    {
        // The inner block ends this stream's life before the asset is closed. The last piece is
        // usually short and sets the fail bit, but its gcount is above zero, so it is still
        // appended; the read after it gets nothing and ends the loop.
        std::istream in(asset->getStream());
        char piece[16 * 1024];
        // Stops as soon as the limit is passed, so an oversized asset costs at most one piece more
        // than the limit in memory.
        while (code.size() <= quarn::assets::CodeResource::MAX_CODE_SIZE &&
               (in.read(piece, sizeof(piece)) || in.gcount() > 0))
            code.append(piece, static_cast<std::size_t>(in.gcount()));
    }
    asset->close();
    if (code.size() > quarn::assets::CodeResource::MAX_CODE_SIZE) {
        // The + 1 skips the @ of the chunk name.
        lua_pushfstring(state, "cannot read %s: too large", chunkName.c_str() + 1);
        status = LUA_ERRFILE;
        // True although loading failed, because the asset exists; false would send loadNamed on to
        // a file on disk.
        return true;
    }
    status = loadSourceChunk(state, code.data(), code.size(), chunkName.c_str());
    return true;
}

// Loads the chunk named by argument 1, from an asset or else a file below
// the script folders; leaves the chunk or the message on top.
int loadNamed(lua_State* state)
{
    // Callers have made sure that argument 1 is a string, so text is not null here.
    std::size_t length = 0;
    const char* text = lua_tolstring(state, 1, &length);
    const std::string name(text, length);
    if (!isAllowedScriptPath(name)) {
        lua_pushfstring(state, "cannot open %s: outside the script folders", name.c_str());
        return LUA_ERRFILE;
    }
    int status = 0;
    // An asset hides a file of the same name, even when the asset fails to load.
    if (loadAsset(state, name, status))
        return status;
    return loadSourceFile(state, name.c_str());
}

int loadfileBody(lua_State* state)
{
    if (lua_isnoneornil(state, 1)) {
        lua_pushnil(state);
        lua_pushliteral(state, "loadfile needs a file name");
        return 2;
    }
    luaL_checkstring(state, 1);
    // Extra arguments are dropped, so that afterwards the chunk or the message is the only value
    // above the name.
    lua_settop(state, 1);
    if (loadNamed(state) == 0)
        return 1;
    lua_pushnil(state);
    // Slips the nil under the message, giving the nil, message pair that Lua's load functions
    // return.
    lua_insert(state, -2);
    return 2;
}

int dofileBody(lua_State* state)
{
    if (lua_isnoneornil(state, 1))
        return luaL_error(state, "dofile needs a file name");
    luaL_checkstring(state, 1);
    lua_settop(state, 1);
    if (loadNamed(state) != 0)
        return lua_error(state);
    callScriptCode(state, 0, LUA_MULTRET);
    // The file name still sits at index 1, so everything above it is a result of the chunk.
    return lua_gettop(state) - 1;
}

// Source text only, like every other way code gets in.
int loadstring(lua_State* state)
{
    std::size_t length = 0;
    const char* code = luaL_checklstring(state, 1, &length);
    // Without a name, the code itself names the chunk, as in standard Lua.
    const char* chunkName = luaL_optstring(state, 2, code);
    if (loadSourceChunk(state, code, length, chunkName) == 0)
        return 1;
    lua_pushnil(state);
    lua_insert(state, -2);
    return 2;
}

int load(lua_State* state)
{
    luaL_checktype(state, 1, LUA_TFUNCTION);
    const char* chunkName = luaL_optstring(state, 2, "=(load)");
    // Pads a missing name with nil, so the text collected so far is found at index 3 from here on.
    lua_settop(state, 2);
    lua_pushliteral(state, "");
    // Calls the reader until it returns nil or an empty string, joining each piece to the text at
    // index 3. The pieces "return " and "1" followed by nil give "return 1".
    for (;;) {
        lua_pushvalue(state, 1);
        lua_call(state, 0, 1);
        if (lua_isnil(state, -1) || (lua_type(state, -1) == LUA_TSTRING && lua_objlen(state, -1) == 0)) {
            lua_pop(state, 1);
            break;
        }
        // Tests the exact type, since lua_isstring would accept numbers too.
        if (lua_type(state, -1) != LUA_TSTRING)
            return luaL_error(state, "reader function must return a string");
        lua_concat(state, 2);
    }
    std::size_t length = 0;
    const char* code = lua_tolstring(state, 3, &length);
    if (loadSourceChunk(state, code, length, chunkName) == 0)
        return 1;
    lua_pushnil(state);
    lua_insert(state, -2);
    return 2;
}

// A searcher for require: it returns the loaded chunk, or a string that says what was not found.
// The module ui.menu is looked up as the asset ui/menu.lua.
int moduleLoaderBody(lua_State* state)
{
    luaL_checkstring(state, -1);
    const std::string module = lua_tostring(state, -1);
    lua_pop(state, 1);
    const std::string assetName = replaceAll(module, ".", "/") + ".lua";
    checkScriptPath(assetName);
    int status = 0;
    if (!loadAsset(state, assetName, status)) {
        const std::string notFound = "\n\tLua asset not found: " + assetName;
        lua_pushlstring(state, notFound.data(), notFound.size());
        // A string result makes require try its next searcher; it uses the text only if all of
        // them fail.
        return 1;
    }
    if (status != 0)
        checkLuaError(state, status, "quarn/modules/lua/luaexport", __LINE__, "moduleLoaderCallback");
    return 1;
}

// Lua's own searcher of package.path, limited to the script folders and to source text.
int fileLoaderBody(lua_State* state)
{
    luaL_checkstring(state, 1);
    const std::string module = replaceAll(lua_tostring(state, 1), ".", "/");
    lua_getfield(state, LUA_GLOBALSINDEX, "package");
    // If package is no longer a table or its path is not a string, the search path counts as empty
    // and no file is tried.
    if (lua_istable(state, -1))
        lua_getfield(state, -1, "path");
    const std::string path = lua_isstring(state, -1) ? lua_tostring(state, -1) : std::string();
    lua_settop(state, 1);
    std::string tried;
    std::size_t start = 0;
    // Walks the parts between semicolons. With the path "a/?.lua;b/?.lua", the module ui.menu is
    // tried as a/ui/menu.lua and then as b/ui/menu.lua. Empty parts, as after a trailing
    // semicolon, are passed over.
    while (start <= path.size()) {
        std::size_t end = path.find(';', start);
        if (end == std::string::npos)
            end = path.size();
        const std::string candidate = replaceAll(path.substr(start, end - start), "?", module);
        start = end + 1;
        if (candidate.empty())
            continue;
        // A candidate outside the allowed folders is listed just like a missing one, and the
        // search goes on.
        if (!isAllowedScriptFile(candidate) || !fileExists(candidate)) {
            tried += "\n\tno file '" + candidate + "'";
            continue;
        }
        // A file that exists but does not load ends the search with an error, so a later candidate
        // cannot take its place unnoticed.
        if (loadSourceFile(state, candidate.c_str()) != 0)
            throw LuaScriptError("error loading module '" + std::string(lua_tostring(state, 1)) + "' from file '" +
                                 candidate + "':\n\t" + (lua_isstring(state, -1) ? lua_tostring(state, -1) : ""));
        return 1;
    }
    lua_pushlstring(state, tried.data(), tried.size());
    return 1;
}

int createSharedLuaScriptBody(lua_State* state)
{
    LuaScriptRefPtr script(LuaScript::createForScripts(state));
    return pushValue(state, Value(script.get()), nullptr, true);
}

int registerMessageHandlerBody(lua_State* state)
{
    if (lua_gettop(state) < 3)
        return luaL_error(state, "'registerMessageHandler' missing parameters");
    // The argument checks that can raise a Lua error come before the wrapper and the handler are
    // built.
    luaL_checkstring(state, 1);
    luaL_checkstring(state, 2);
    luaL_checktype(state, 3, LUA_TFUNCTION);
    auto* counted = static_cast<quarn::core::RefCounted*>(getRegistryObject(state, "_MH"));
    // Yields null both when nothing is registered and when the registered object is of another
    // class, and both end in the error below.
    auto* pump = dynamic_cast<LuaScriptMessageHandler*>(counted);
    if (!pump)
        return luaL_error(state, "'registerMessageHandler' needs the message pump quarn.luaMessaging");
    LuaFunctionWrapper function(state, 3);
    LuaMessageHandlerRefPtr handler(
        new LuaMessageHandler(state, lua_tostring(state, 1), lua_tostring(state, 2), function));
    // Arguments from the fourth on are kept with the handler.
    for (int i = 4; i <= lua_gettop(state); ++i)
        handler->arguments().push_back(getValue(state, i));
    pump->addHandler(handler.get());
    return 1;
}

// Needs the libraries to be open already, since it copies the kept functions out of them. os and
// debug are replaced by small new tables, and package gets a new list of searchers.
void restrictLibraries(lua_State* state)
{
    // os keeps its clocks only; debug only the traceback.
    static const char* const kept[][5] = {{"os", "time", "clock", "date", "difftime"},
                                          {"debug", "traceback", nullptr, nullptr, nullptr}};
    lua_getfield(state, LUA_GLOBALSINDEX, "package");
    lua_getfield(state, -1, "loaded");
    for (const auto& library : kept) {
        lua_getfield(state, LUA_GLOBALSINDEX, library[0]);
        lua_newtable(state);
        // The null entries end a short row, so debug keeps just its traceback.
        for (int i = 1; i < 5 && library[i]; ++i) {
            lua_getfield(state, -2, library[i]);
            lua_setfield(state, -2, library[i]);
        }
        lua_pushvalue(state, -1);
        lua_setfield(state, LUA_GLOBALSINDEX, library[0]);
        // The entry in package.loaded is replaced as well, as require would otherwise still hand
        // out the full library.
        lua_setfield(state, -3, library[0]);
        lua_pop(state, 1);
    }
    lua_pop(state, 1);
    // No native code: no loadlib, no C searchers, and Lua files only from the script folders.
    lua_pushnil(state);
    lua_setfield(state, -2, "loadlib");
    lua_pushliteral(state, "");
    lua_setfield(state, -2, "cpath");
    lua_getfield(state, -1, "loaders");
    // Only the first searcher, the preload lookup, moves to the new list. fileLoaderBody becomes
    // the second, and the two searchers for native libraries are left out.
    lua_rawgeti(state, -1, 1);
    lua_newtable(state);
    lua_insert(state, -2);
    lua_rawseti(state, -2, 1);
    lua_pushcfunction(state, &guarded<fileLoaderBody>);
    lua_rawseti(state, -2, 2);
    lua_setfield(state, -3, "loaders");
    lua_pop(state, 2);
}

void openLibraries(lua_State* state)
{
    // The io library is not in the list. Each opener gets its library name as argument, as Lua's
    // own setup does.
    static const luaL_Reg libraries[] = {
        {"", luaopen_base},           {LUA_LOADLIBNAME, luaopen_package}, {LUA_TABLIBNAME, luaopen_table},
        {LUA_STRLIBNAME, luaopen_string}, {LUA_MATHLIBNAME, luaopen_math}, {LUA_OSLIBNAME, luaopen_os},
        {LUA_DBLIBNAME, luaopen_debug},
    };
    for (const luaL_Reg& library : libraries) {
        lua_pushcfunction(state, library.func);
        lua_pushstring(state, library.name);
        lua_call(state, 1, 0);
    }
    restrictLibraries(state);
}

void setGlobalFunction(lua_State* state, const char* name, lua_CFunction function)
{
    lua_pushcfunction(state, function);
    lua_setfield(state, LUA_GLOBALSINDEX, name);
}

void setGlobalString(lua_State* state, const char* name, const std::string& text)
{
    lua_pushlstring(state, text.data(), text.size());
    lua_setfield(state, LUA_GLOBALSINDEX, name);
}

void setGlobalBoolean(lua_State* state, const char* name, bool flag)
{
    lua_pushboolean(state, flag);
    lua_setfield(state, LUA_GLOBALSINDEX, name);
}

} // namespace

void exportLuaInterface(lua_State* state)
{
    const int top = lua_gettop(state);
    lua_getfield(state, LUA_GLOBALSINDEX, "quarn");
    // Checked first, so a second call on the same state changes nothing and keeps what scripts
    // have set since.
    const bool exported = !lua_isnil(state, -1);
    lua_pop(state, 1);
    if (exported)
        return;
    QUARN_LOG(LOG_INFO) << "Exporting Lua interface (" << LUA_RELEASE << ", " << LUA_COPYRIGHT << ")" << std::endl;
    // The standard libraries come first because the base library sets its own print, pairs, load
    // and others, which would otherwise overwrite the replacements installed below.
    openLibraries(state);
    installLimitedProtectedCalls(state);
    createNamespaceTable(state, "quarn");
    registerValueMetatable(state);
    registerContainerMetatables(state);

    lua_getfield(state, LUA_GLOBALSINDEX, "quarn");
    pushValue(state, Value(new LuaScriptMessageHandler(state)), nullptr, true);
    // Stored in the table itself, so reading quarn.luaMessaging does not go through the __index
    // lookup.
    lua_setfield(state, -2, "luaMessaging");
    lua_pop(state, 1);

    setGlobalFunction(state, "print", &guarded<printBody>);
    // Binds the present next function to pairs, so a script that later replaces next does not
    // change how pairs walks a table.
    lua_getfield(state, LUA_GLOBALSINDEX, "next");
    lua_pushcclosure(state, &pairs, 1);
    lua_setfield(state, LUA_GLOBALSINDEX, "pairs");
    setGlobalFunction(state, "loadfile", &guarded<loadfileBody>);
    setGlobalFunction(state, "dofile", &guarded<dofileBody>);
    setGlobalFunction(state, "loadstring", &loadstring);
    setGlobalFunction(state, "load", &load);
    setGlobalFunction(state, "createSharedLuaScript", &guarded<createSharedLuaScriptBody>);
    setGlobalFunction(state, "registerMessageHandler", &guarded<registerMessageHandlerBody>);
    setGlobalFunction(state, "makeNamespaceGlobal", &guarded<makeNamespaceGlobalBody>);
    setGlobalString(state, "QUARN_PLATFORM", "QUARN_PLATFORM_LINUX");
    setGlobalString(state, "QUARN_COMPILER", "QUARN_COMPILER_GCC");
    setGlobalBoolean(state, "QUARN_DEBUG", false);
    setGlobalBoolean(state, "QUARN_STATIC", true);
    const std::string executable = quarn::system::Platform::instance().getExecutablePath();
    // When the path is unknown, the global stays nil instead of holding an empty text.
    if (!executable.empty())
        setGlobalString(state, "QUARN_EXECUTABLE_PATH", executable);

    // The asset loader comes right after the preload lookup.
    lua_getfield(state, LUA_GLOBALSINDEX, "table");
    lua_getfield(state, -1, "insert");
    lua_getfield(state, LUA_GLOBALSINDEX, "package");
    lua_getfield(state, -1, "loaders");
    lua_remove(state, -2);
    // Runs table.insert(package.loaders, 2, loader), which moves the file searcher from second to
    // third place. A module that exists both as asset and as file is therefore taken from the
    // asset.
    lua_pushinteger(state, 2);
    lua_pushcfunction(state, &guarded<moduleLoaderBody>);
    lua_call(state, 3, 0);
    // Drops the table library left on the stack, so the caller gets the stack back at its old
    // height.
    lua_settop(state, top);
}

} // namespace quarn::lua
