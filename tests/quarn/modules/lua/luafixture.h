/*
 * Gives Lua tests a running script and short ways to run code in its state and read results back.
 * SetUp registers the test types and the in-memory assets before it makes the script, and TearDown
 * lets go of the script first and the provider after it. run() executes a chunk and passes on what
 * it throws, failure() turns that into text, and eval() stores an expression in a global that
 * global() reads back as a reflected value.
 */
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include <lua.hpp>

#include "quarn/assets/assetmanager.h"
#include "quarn/assets/providers/virtualassetprovider.h"
#include "quarn/modules/lua/luaexportvalue.h"
#include "quarn/modules/lua/luascript.h"
#include "quarn/modules/lua/luautility.h"
#include "tests/support/luatesttypes.h"

namespace quarn::lua::test {

// One script with a state of its own, the test types registered and a few
// script assets in memory.
class LuaFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        quarn::luatest::registerTypes();
        m_assets = new quarn::assets::providers::VirtualAssetProvider;
        m_assetData = assets();
        for (const auto& [name, text] : m_assetData)
            m_assets->addBuffer(name, text.data(), static_cast<std::uint32_t>(text.size()));
        quarn::assets::AssetManager::instanceMutable().registerProvider(m_assets);
        m_script = new LuaScript;
        m_script->loadString("", "main.lua");
        m_script->run();
    }
    void TearDown() override
    {
        m_script = nullptr;
        quarn::assets::AssetManager::instanceMutable().unregisterProvider(m_assets.get());
    }

    // Derived fixtures override this to add files as pairs of name and text; SetUp calls it once,
    // before the script exists.
    virtual std::vector<std::pair<std::string, std::string>> assets() const { return {}; }

    lua_State* state() const { return m_script->getState(); }

    // Runs the code as a chunk of the fixture's state.
    void run(const std::string& code)
    {
        // A chunk that does not compile ends run() through ASSERT_EQ without a throw, so failure()
        // then returns an empty text and the test fails here.
        ASSERT_EQ(luaL_loadbuffer(state(), code.data(), code.size(), "=test"), 0) << lua_tostring(state(), -1);
        try {
            callProtected(state(), nullptr, 0, nullptr);
        } catch (...) {
            // callProtected() leaves one value on the stack on both ways out, so it is popped
            // before rethrowing too.
            lua_pop(state(), 1);
            throw;
        }
        lua_pop(state(), 1);
    }
    // The text of the exception running the code throws; empty when none.
    std::string failure(const std::string& code)
    {
        try {
            run(code);
        } catch (const std::exception& e) {
            return e.what();
        }
        return std::string();
    }
    quarn::reflect::Value global(const char* name)
    {
        lua_getfield(state(), LUA_GLOBALSINDEX, name);
        quarn::reflect::Value value = getValue(state(), -1);
        lua_pop(state(), 1);
        return value;
    }
    // Evaluates one expression.
    quarn::reflect::Value eval(const std::string& expression)
    {
        // Overwrites the script's global "result" and keeps the first value only: eval("1, 2")
        // gives 1.
        run("result = " + expression);
        return global("result");
    }
    double number(const std::string& expression) { return eval(expression).getValue<double>(); }
    std::string text(const std::string& expression) { return eval(expression).getValue<std::string>(); }
    bool truth(const std::string& expression) { return eval(expression).getValue<bool>(); }

    // The provider reads the texts in place.
    std::vector<std::pair<std::string, std::string>> m_assetData;
    quarn::assets::providers::VirtualAssetProviderRefPtr m_assets;
    LuaScriptRefPtr m_script;
};

inline bool contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

} // namespace quarn::lua::test
