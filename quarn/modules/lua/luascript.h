#pragma once

#include <memory>
#include <string>

#include "quarn/logic/script.h"
#include "quarn/modules/lua/luafunctionwrapper.h"
#include "quarn/modules/lua/luaregistryreference.h"

struct lua_State;

namespace quarn::assets {
class Asset;
}

namespace quarn::lua {

// A Lua script resource ("lua" and "lub" files). It owns a state of its own
// or shares another script's state, and with it the global table.
class LuaScript : public quarn::logic::Script
{
public:
    LuaScript();
    // Shares the state (and holds it) when it is not null.
    explicit LuaScript(lua_State* state);
    ~LuaScript() override;

    // A new empty script on the state for Lua code to keep, with no
    // reference held. It does not hold the state: the state would hold it
    // through Lua's reference, and neither would ever go. It loses the state
    // as the state closes.
    static LuaScript* createForScripts(lua_State* state);

    bool isDefined(const std::string& functionName) override;

    // New scripts on this script's state, and one with a state of its own;
    // each comes with no reference held.
    LuaScript* createSharedLuaScript(const std::string& fileName);
    // The same for Lua code, which keeps it: a script made as createForScripts makes one.
    LuaScript* createSharedForScripts(const std::string& fileName);
    LuaScript* createShared(quarn::assets::Asset* asset);
    static LuaScript* create(const std::string& fileName);

    lua_State* getState() const { return m_state.getState(); }
    bool ownsState() const { return m_ownsState; }
    bool hasRun() const { return m_hasRun; }

protected:
    void loadCodeImpl(const char* code, std::size_t length, const std::string& origin) override;
    void runImpl() override;
    void callImpl(const std::string& functionName, const ParameterList* arguments,
                  quarn::reflect::Value* result) override;

private:
    void createState();
    void releaseState();
    // Loads the file into the new script and hands it over.
    static LuaScript* loaded(LuaScript* script, const std::string& fileName);

    LuaStateLink m_state;
    // Whether the script is one of the state's holders (it always is when it owns it).
    bool m_holdsState = false;
    bool m_ownsState = false;
    bool m_hasRun = false;
    std::unique_ptr<LuaFunctionWrapper> m_chunk;
};

using LuaScriptRefPtr = quarn::core::RefPtr<LuaScript>;

} // namespace quarn::lua
