#pragma once

#include <map>
#include <memory>
#include <string>

#include "apps/pebblewick/resourcemanager/assetresource.h"
#include "quarn/modules/lua/luafunctionwrapper.h"
#include "quarn/modules/lua/luascript.h"

namespace quarn::pebblewick {

// A Lua script of the game. All of them run in one Lua state, prepared with
// the game's own module, so they see each other's globals.
class LuaScriptResource : public AssetResource
{
public:
    quarn::lua::LuaScript* luaScript();

    // What game scripts may reach. Level scripts, cutscenes and menus are
    // data players swap and share: files only below the asset root and the
    // user data folder, a memory ceiling per state and, for untrusted
    // content, an instruction budget per call from the game (0: none).
    struct ScriptLimits
    {
        std::string userDataFolder;
        int memoryMegabytes = 512;
        int instructionBudget = 0;
    };
    // For the states made from now on.
    static void applyScriptLimits(const ScriptLimits& limits);

    // Drops the shared state; the next script loaded makes a new one.
    static void releaseSharedState();
    // The shared state's script, made (and the game's module required) when
    // there is none.
    static quarn::lua::LuaScript& sharedScript();

protected:
    void loadImpl(quarn::assets::Asset& asset) override;
};

// A script run when it loads, whose named global functions are kept for
// calls without arguments.
class LuaFunctionResource : public LuaScriptResource
{
public:
    explicit LuaFunctionResource(const std::string& assetName);
    ~LuaFunctionResource() override;

    // Takes the name up; the function is looked up whenever the script loads.
    void wrapFunction(const std::string& name);
    // Nothing when the name was not wrapped or the script lacks the function.
    void callFunction(const std::string& name);
    // The script's function of that name, wrapping the name first when it
    // was not (which loads the script again: scripts share one state, so a
    // global such as "init" is this script's only right after it ran).
    // Null when the script lacks the function or cannot be loaded.
    const quarn::lua::LuaFunctionWrapper* requireFunction(const std::string& name);

protected:
    void loadImpl(quarn::assets::Asset& asset) override;

private:
    std::map<std::string, std::unique_ptr<quarn::lua::LuaFunctionWrapper>> m_functions;
};

} // namespace quarn::pebblewick
