/*
 * Compiles Lua source, runs it and calls its functions, on a state the script made itself or on
 * one it shares. loadCodeImpl keeps the compiled code in m_chunk and runImpl executes it; callImpl
 * and isDefined run it first if need be, because a chunk's functions exist only once it has
 * executed. m_state is a mere link that empties as the state closes, so m_holdsState records
 * whether releaseState has a counted reference to give back.
 */
#include "quarn/modules/lua/luascript.h"

#include <lua.hpp>

#include "quarn/modules/lua/luaexport.h"
#include "quarn/modules/lua/luautility.h"

namespace quarn::lua {

namespace {

constexpr const char* SCRIPT_KEY = "_LS";

// Keeps the script alive while Lua code runs that might drop the last
// reference to it; a script nobody held before is left unheld.
class SelfHold
{
public:
    // The count is read before this object adds its own reference, which would make every script
    // look held.
    explicit SelfHold(LuaScript* script) : m_script(script), m_wasHeld(script->getReferenceCount() > 0)
    {
        m_script->addReference();
    }
    ~SelfHold()
    {
        // A count of 1 now means that the earlier holders left during the run and this is the last
        // reference. For a script unheld at the start, 1 is the normal count and goes back to 0.
        if (m_wasHeld && m_script->getReferenceCount() == 1)
            m_script->release();
        else
            m_script->removeReference();
    }
    SelfHold(const SelfHold&) = delete;
    SelfHold& operator=(const SelfHold&) = delete;

private:
    LuaScript* m_script;
    bool m_wasHeld;
};

} // namespace

LuaScript::LuaScript() = default;

LuaScript::LuaScript(lua_State* state)
{
    // Without a state the script stays unlinked, and its first load creates one.
    if (!state)
        return;
    m_state.link(state);
    m_holdsState = true;
    addLuaStateReference(getState());
}

LuaScript* LuaScript::createForScripts(lua_State* state)
{
    auto* script = new LuaScript;
    script->m_state.link(state);
    return script;
}

LuaScript::~LuaScript()
{
    releaseState();
}

void LuaScript::createState()
{
    releaseState();
    lua_State* state = newLuaState();
    m_state.link(state);
    // Set without addLuaStateReference, unlike in the sharing constructor; releaseState still
    // calls releaseLuaState once for it.
    m_holdsState = true;
    setRegistryObject(state, SCRIPT_KEY, static_cast<quarn::core::RefCounted*>(this));
    m_ownsState = true;
    m_chunk = std::make_unique<LuaFunctionWrapper>();
    exportLuaInterface(state);
}

void LuaScript::releaseState()
{
    // Goes first, while the state is still open, because the chunk holds a slot in its registry.
    m_chunk.reset();
    if (lua_State* state = getState()) {
        // Other holders may keep the state open, and its registry must not go on naming a script
        // that has left.
        if (m_ownsState)
            setRegistryObject(state, SCRIPT_KEY, nullptr);
        m_state.unlink();
        if (m_holdsState)
            releaseLuaState(state);
    }
    m_holdsState = false;
    m_ownsState = false;
    m_hasRun = false;
}

void LuaScript::loadCodeImpl(const char* code, std::size_t length, const std::string& origin)
{
    // A script with its own state gets a new one at each load, so no globals of the earlier code
    // remain; a sharing script loads into the state it has.
    if (!getState() || m_ownsState)
        createState();
    lua_State* state = getState();
    // Lua takes a chunk name that starts with "@" as a file name and shows it in error messages.
    const std::string chunkName = origin.empty() ? std::string() : "@" + origin;
    const int status = loadSourceChunk(state, code, length, chunkName.c_str());
    checkLuaError(state, status, "quarn/modules/lua/luascript", __LINE__, "quarn::lua::LuaScript::loadCodeImpl");
    // Built apart and moved in last, so an exception on the way leaves m_chunk as it was.
    auto chunk = std::make_unique<LuaFunctionWrapper>(state, -1);
    lua_pop(state, 1);
    m_chunk = std::move(chunk);
}

void LuaScript::runImpl()
{
    lua_State* state = getState();
    if (!state)
        return;
    // Declared before stateHold and so destroyed after it: if the state closes there, the script
    // still exists.
    SelfHold hold(this);
    // A script made for Lua code does not hold the state it runs on.
    LuaStateHold stateHold(state);
    if (m_chunk && m_chunk->holdsFunction()) {
        // Taken before the chunk is pushed, so that resetting to it removes whatever the call
        // leaves behind.
        const int top = lua_gettop(state);
        m_chunk->push(state);
        try {
            callProtected(state, nullptr, 0, nullptr, "quarn::lua::LuaScript::runImpl");
        } catch (...) {
            lua_settop(state, top);
            throw;
        }
        lua_settop(state, top);
    }
    // Not reached when the chunk throws, so the next call or isDefined runs it again.
    m_hasRun = true;
}

void LuaScript::callImpl(const std::string& functionName, const ParameterList* arguments,
                         quarn::reflect::Value* result)
{
    lua_State* state = getState();
    if (!state || functionName.empty())
        return;
    SelfHold hold(this);
    LuaStateHold stateHold(state);
    if (!m_hasRun)
        run();
    const quarn::reflect::Value* values = arguments && !arguments->empty() ? arguments->data() : nullptr;
    const int count = arguments ? static_cast<int>(arguments->size()) : 0;
    callLuaFunction(functionName, state, values, count, result);
}

bool LuaScript::isDefined(const std::string& functionName)
{
    if (!getState() || functionName.empty())
        return false;
    if (!m_hasRun)
        run();
    // Fetched anew, since the script may have lost its state during the run.
    lua_State* state = getState();
    if (!state)
        return false;
    lua_getfield(state, LUA_GLOBALSINDEX, functionName.c_str());
    // Any global that is not nil counts, whether or not it can be called.
    const bool defined = !lua_isnil(state, -1);
    lua_pop(state, 1);
    return defined;
}

// The reference held here frees the new script if loading throws; on success handOver passes it
// on.
LuaScript* LuaScript::loaded(LuaScript* script, const std::string& fileName)
{
    LuaScriptRefPtr held(script);
    held->loadFile(fileName);
    return held.handOver();
}

LuaScript* LuaScript::createSharedLuaScript(const std::string& fileName)
{
    return loaded(new LuaScript(getState()), fileName);
}

LuaScript* LuaScript::createSharedForScripts(const std::string& fileName)
{
    return loaded(createForScripts(getState()), fileName);
}

LuaScript* LuaScript::createShared(quarn::assets::Asset* asset)
{
    LuaScriptRefPtr script(new LuaScript(getState()));
    script->loadFromAsset(asset);
    return script.handOver();
}

LuaScript* LuaScript::create(const std::string& fileName)
{
    return loaded(new LuaScript(), fileName);
}

} // namespace quarn::lua
