#include <gtest/gtest.h>

#include <string>

#include "quarn/framework/nodeinputbinding.h"
#include "tests/quarn/modules/lua/luafixture.h"

namespace quarn::lua::test {
namespace {

// A Lua script steering a node binding: its functions receive the input and
// the node; calling one it leaves out fails as any script call does.
TEST_F(LuaFixture, AScriptNodeBindingCallsTheScriptsFunctions)
{
    LuaScriptRefPtr script(new LuaScript);
    script->loadString("calls = {}\n"
                       "function onMouseMove(x, y, node) calls[#calls + 1] = 'move ' .. x .. ' ' .. y .. ' ' .. tostring(node ~= nil) end\n"
                       "function onMouseButtonDown(code, node) calls[#calls + 1] = 'key ' .. code end\n"
                       "function onJoystickMove(a, b, node) calls[#calls + 1] = 'pad ' .. a .. ' ' .. b end\n"
                       "function report() return table.concat(calls, ';') end\n",
                       "binding.lua");
    quarn::objects::NodeRefPtr node = new quarn::objects::Node;
    quarn::core::RefPtr<quarn::framework::ScriptNodeInputBinding> binding = new quarn::framework::ScriptNodeInputBinding;
    binding->setScript(script.get());
    binding->setNode(node.get());
    binding->onMouseMove(1, 1); // the first position is only recorded
    binding->onMouseMove(3, 4);
    binding->onKeyDown(97);
    binding->onJoystickMove(0.5, -1.0);
    EXPECT_ANY_THROW(binding->onJoystickButtonDown(1));
    EXPECT_EQ(script->call("report", {}).getValue<std::string>(), "move 3 4 true;key 97;pad 0.5 -1");
}

} // namespace
} // namespace quarn::lua::test
