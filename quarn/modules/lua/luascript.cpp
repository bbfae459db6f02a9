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
    explicit SelfHold(LuaScript* script) : m_script(script), m_wasHeld(script->getReferenceCount() > 0)
    {
        m_script->addReference();
    }
    ~SelfHold()
    {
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

LuaScript::LuaScript(lua_State* state) : m_state(state ? mainLuaState(state) : nullptr)
{
    if (m_state)
        addLuaStateReference(m_state);
}

LuaScript::~LuaScript()
{
    releaseState();
}

void LuaScript::createState()
{
    releaseState();
    m_state = newLuaState();
    setRegistryObject(m_state, SCRIPT_KEY, static_cast<quarn::core::RefCounted*>(this));
    m_ownsState = true;
    m_chunk = std::make_unique<LuaFunctionWrapper>();
    exportLuaInterface(m_state);
}

void LuaScript::releaseState()
{
    m_chunk.reset();
    if (m_state) {
        if (m_ownsState)
            setRegistryObject(m_state, SCRIPT_KEY, nullptr);
        lua_State* state = m_state;
        m_state = nullptr;
        releaseLuaState(state);
    }
    m_ownsState = false;
    m_hasRun = false;
}

void LuaScript::loadCodeImpl(const char* code, std::size_t length, const std::string& origin)
{
    if (!m_state || m_ownsState)
        createState();
    const std::string chunkName = origin.empty() ? std::string() : "@" + origin;
    const int status = loadSourceChunk(m_state, code, length, chunkName.c_str());
    checkLuaError(m_state, status, "quarn/modules/lua/luascript", __LINE__, "quarn::lua::LuaScript::loadCodeImpl");
    auto chunk = std::make_unique<LuaFunctionWrapper>(m_state, -1);
    lua_pop(m_state, 1);
    m_chunk = std::move(chunk);
}

void LuaScript::runImpl()
{
    if (!m_state)
        return;
    SelfHold hold(this);
    if (m_chunk && m_chunk->holdsFunction()) {
        const int top = lua_gettop(m_state);
        m_chunk->push(m_state);
        try {
            callProtected(m_state, nullptr, 0, nullptr, "quarn::lua::LuaScript::runImpl");
        } catch (...) {
            lua_settop(m_state, top);
            throw;
        }
        lua_settop(m_state, top);
    }
    m_hasRun = true;
}

void LuaScript::callImpl(const std::string& functionName, const ParameterList* arguments,
                         quarn::reflect::Value* result)
{
    if (!m_state || functionName.empty())
        return;
    SelfHold hold(this);
    if (!m_hasRun)
        run();
    const quarn::reflect::Value* values = arguments && !arguments->empty() ? arguments->data() : nullptr;
    const int count = arguments ? static_cast<int>(arguments->size()) : 0;
    callLuaFunction(functionName, m_state, values, count, result);
}

bool LuaScript::isDefined(const std::string& functionName)
{
    if (!m_state || functionName.empty())
        return false;
    if (!m_hasRun)
        run();
    if (!m_state)
        return false;
    lua_getfield(m_state, LUA_GLOBALSINDEX, functionName.c_str());
    const bool defined = !lua_isnil(m_state, -1);
    lua_pop(m_state, 1);
    return defined;
}

LuaScript* LuaScript::createSharedLuaScript(const std::string& fileName)
{
    LuaScriptRefPtr script(new LuaScript(m_state));
    script->loadFile(fileName);
    return script.handOver();
}

LuaScript* LuaScript::createShared(quarn::assets::Asset* asset)
{
    LuaScriptRefPtr script(new LuaScript(m_state));
    script->loadFromAsset(asset);
    return script.handOver();
}

LuaScript* LuaScript::create(const std::string& fileName)
{
    LuaScriptRefPtr script(new LuaScript());
    script->loadFile(fileName);
    return script.handOver();
}

} // namespace quarn::lua
