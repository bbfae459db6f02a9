/*
 * Loads Lua scripts into one shared Lua state that is made on first use. A plain script resource
 * only loads its source; a function resource also runs it and then looks up the wrapped names
 * among the globals. Limits have to be applied before the shared state is made, because they count
 * for states made afterwards.
 */
#include "apps/pebblewick/resourcemanager/luascriptresource.h"

#include "apps/pebblewick/resourcemanager/levelresourceprovider.h"
#include "quarn/modules/lua/luastatelimits.h"
#include "quarn/modules/lua/luautility.h"

namespace quarn::pebblewick {

namespace {

quarn::lua::LuaScriptRefPtr& sharedState()
{
    static quarn::lua::LuaScriptRefPtr script;
    return script;
}

} // namespace

quarn::lua::LuaScript& LuaScriptResource::sharedScript()
{
    quarn::lua::LuaScriptRefPtr& shared = sharedState();
    if (!shared) {
        quarn::lua::LuaScriptRefPtr made(new quarn::lua::LuaScript());
        made->loadString("require 'pebblewick'\n", "init.lua");
        made->run();
        // Stored only after the module has run. If loading or running throws, the holder stays
        // empty and the next call starts afresh.
        shared = made;
    }
    return *shared;
}

void LuaScriptResource::applyScriptLimits(const ScriptLimits& limits)
{
    quarn::lua::setUserDataDirectory(limits.userDataFolder);
    // Megabytes become bytes by the shift: 512 gives 536870912. A negative value is raised to 0
    // first, as the cast would otherwise turn it into a huge limit.
    quarn::lua::setScriptMemoryLimit(static_cast<std::size_t>(limits.memoryMegabytes > 0 ? limits.memoryMegabytes : 0)
                                     << 20);
    quarn::lua::setScriptInstructionBudget(limits.instructionBudget);
}

void LuaScriptResource::releaseSharedState() { sharedState() = nullptr; }

quarn::lua::LuaScript* LuaScriptResource::luaScript() { return dynamic_cast<quarn::lua::LuaScript*>(data()); }

void LuaScriptResource::loadImpl(quarn::assets::Asset& asset)
{
    // Built on the state of the shared script rather than a new one, which is what lets scripts
    // see each other's globals.
    quarn::lua::LuaScriptRefPtr script(new quarn::lua::LuaScript(sharedScript().getState()));
    script->loadFromAsset(&asset);
    if (asset.isOpen())
        asset.close();
    setData(script.get(), script->size());
}

LuaFunctionResource::LuaFunctionResource(const std::string& assetName)
{
    // openAsset() throws for a missing file, so constructing the resource fails right away instead
    // of at the first load.
    setSourceAsset(LevelResourceProvider::openAsset(assetName).get());
}

LuaFunctionResource::~LuaFunctionResource() = default;

// A new name starts with a null wrapper that the next load fills. Wrapping a known name again
// changes nothing, because emplace() keeps the existing entry.
void LuaFunctionResource::wrapFunction(const std::string& name) { m_functions.emplace(name, nullptr); }

void LuaFunctionResource::callFunction(const std::string& name)
{
    auto found = m_functions.find(name);
    if (found != m_functions.end() && found->second)
        found->second->call(nullptr, 0);
}

const quarn::lua::LuaFunctionWrapper* LuaFunctionResource::requireFunction(const std::string& name)
{
    auto found = m_functions.find(name);
    // Asking for "init" for the first time adds the name and reloads, which runs the script again
    // with all its side effects. A second request finds both the name and a loaded script and
    // skips that.
    if (found == m_functions.end() || !isLoaded()) {
        wrapFunction(name);
        reload();
        // Looked up again because the earlier iterator may be end(), from before the name was
        // added.
        found = m_functions.find(name);
    }
    return found != m_functions.end() && found->second && found->second->holdsFunction() ? found->second.get()
                                                                                          : nullptr;
}

void LuaFunctionResource::loadImpl(quarn::assets::Asset& asset)
{
    LuaScriptResource::loadImpl(asset);
    quarn::lua::LuaScript* script = luaScript();
    // Global functions exist only once the script has run, so this must come before the
    // isDefined() checks.
    script->run();
    for (auto& [name, wrapper] : m_functions) {
        // Dropped before the check, so a function the reloaded script no longer defines ends up
        // null instead of keeping the old wrapper.
        wrapper.reset();
        if (script->isDefined(name))
            wrapper = std::make_unique<quarn::lua::LuaFunctionWrapper>(script->getState(), name.c_str());
    }
}

} // namespace quarn::pebblewick
