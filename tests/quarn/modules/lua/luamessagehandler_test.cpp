/*
 * Follows messages from a topic to the Lua functions registered for them, and the lifetime of a
 * state that holds such handlers. Delivery to the topic does not run the handlers; the script's
 * call to quarn.luaMessaging:update() does, and their errors surface there. The last tests count
 * open states and subscribers to show that neither handlers nor function wrappers keep a state
 * alive.
 */
#include <gtest/gtest.h>

#include <string>

#include "quarn/logic/message/genericmessage.h"
#include "quarn/logic/message/messagetopic.h"
#include "quarn/logic/message/messagetyperegistry.h"
#include "tests/quarn/modules/lua/luafixture.h"

namespace quarn::lua::test {
namespace {

using namespace quarn::logic::message;

class LuaMessageHandlerTest : public LuaFixture
{
protected:
    static void send(const char* type)
    {
        MessageRefPtr message(new GenericMessage(MessageTypeRegistry::instance().getMessageType(type)));
        MessageTopic::findOrCreate("/luatest/topic")->deliverToSubscribers(message.get());
    }
};

TEST_F(LuaMessageHandlerTest, HandlersGetTheirArgumentsThenTheMessageInRegistrationOrder)
{
    run("log = {}\n"
        "registerMessageHandler('/luatest/topic', 'LuaTestPing', function(a, b, m) log[#log + 1] = a .. b .. "
        "tostring(m ~= nil) end, 'x', 'y')\n"
        "registerMessageHandler('/luatest/topic', 'LuaTestPing', function(m) log[#log + 1] = 'second' end)");
    send("LuaTestPing");
    send("LuaTestOther");
    EXPECT_EQ(number("#log"), 0) << "messages wait for the pump";
    run("quarn.luaMessaging:update(0, 0)");
    EXPECT_EQ(text("table.concat(log, ',')"), "xytrue,second") << "the other type is dropped without a call";
    // A second pump finds nothing left to deliver, so the count stays at 2.
    run("quarn.luaMessaging:update(0, 0)");
    EXPECT_EQ(number("#log"), 2);
}

TEST_F(LuaMessageHandlerTest, AnErrorInAHandlerReachesTheScriptThatPumped)
{
    run("registerMessageHandler('/luatest/topic', 'LuaTestPing', function() error('handler broke') end)");
    send("LuaTestPing");
    EXPECT_TRUE(contains(failure("quarn.luaMessaging:update(0, 0)"), "handler broke"));
    // The error path has to leave the stack as it found it, with no message or handler left over.
    EXPECT_EQ(lua_gettop(state()), 0);
}

TEST_F(LuaMessageHandlerTest, AStateWithHandlersClosesOnceWhenItsOwnerLetsGo)
{
    // The fixture's own state is open already, so the test compares with this count and not with
    // zero.
    const int states = openLuaStateCount();
    LuaScriptRefPtr script(new LuaScript);
    script->loadString("registerMessageHandler('/luatest/topic', 'LuaTestPing', function() end)", "h.lua");
    script->run();
    EXPECT_EQ(openLuaStateCount(), states + 1);
    script = nullptr;
    EXPECT_EQ(openLuaStateCount(), states) << "the pump dropped its handlers and the state closed";
    EXPECT_EQ(MessageTopic::findOrCreate("/luatest/topic")->numberOfSubscribers(), 0u);
    // With the subscriber gone this has to return without reaching into the closed state; an
    // exception would fail the test.
    send("LuaTestPing");
}

TEST_F(LuaMessageHandlerTest, AFunctionWrapperOutsideLetsTheStateAndItsHandlersGo)
{
    const int states = openLuaStateCount();
    LuaScriptRefPtr script(new LuaScript);
    script->loadString("count = 0\nfunction bump() count = count + 1 end\n"
                       "registerMessageHandler('/luatest/topic', 'LuaTestPing', bump)",
                       "h.lua");
    script->run();
    LuaFunctionWrapper kept(script->getState(), "bump");
    kept.call(nullptr, 0);
    lua_getfield(script->getState(), LUA_GLOBALSINDEX, "count");
    EXPECT_EQ(lua_tonumber(script->getState(), -1), 1) << "the wrapper calls while the state lives";
    lua_pop(script->getState(), 1);
    script = nullptr;
    EXPECT_EQ(openLuaStateCount(), states);
    EXPECT_EQ(MessageTopic::findOrCreate("/luatest/topic")->numberOfSubscribers(), 0u);
    EXPECT_FALSE(kept.holdsFunction()) << "the wrapper was emptied as its state closed";
    // A call on the emptied wrapper has to return quietly, as there is no state left to run in.
    kept.call(nullptr, 0);
}

} // namespace
} // namespace quarn::lua::test
