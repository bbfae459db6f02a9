#pragma once

#include <memory>
#include <string>

#include "quarn/logic/script.h"
#include "quarn/modules/lua/luafunctionwrapper.h"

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

    bool isDefined(const std::string& functionName) override;

    // New scripts on this script's state, and one with a state of its own;
    // each comes with no reference held.
    LuaScript* createSharedLuaScript(const std::string& fileName);
    LuaScript* createShared(quarn::assets::Asset* asset);
    static LuaScript* create(const std::string& fileName);

    lua_State* getState() const { return m_state; }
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

    lua_State* m_state = nullptr;
    bool m_ownsState = false;
    bool m_hasRun = false;
    std::unique_ptr<LuaFunctionWrapper> m_chunk;
};

using LuaScriptRefPtr = quarn::core::RefPtr<LuaScript>;

} // namespace quarn::lua
