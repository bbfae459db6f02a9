#pragma once

#include <string>
#include <vector>

#include "quarn/core/refcounted.h"
#include "quarn/logic/message/messagetopicsubscriber.h"
#include "quarn/logic/message/messagetype.h"
#include "quarn/modules/lua/luafunctionwrapper.h"
#include "quarn/reflect/value.h"

struct lua_State;

namespace quarn::lua {

// Calls a Lua function for every message of one type that arrives on its
// topic; the messages wait in its queue until the state's pump runs it.
class LuaMessageHandler : public quarn::core::RefCounted, public quarn::logic::message::MessageTopicSubscriber
{
public:
    LuaMessageHandler(lua_State* state, const std::string& topicPath, const std::string& typeName,
                      const LuaFunctionWrapper& function);
    ~LuaMessageHandler() override;

    // Passed to the function before the message.
    std::vector<quarn::reflect::Value>& arguments() { return m_arguments; }

    void handleMessage(quarn::logic::message::Message* message);
    void processMessages();

private:
    lua_State* m_state;
    quarn::logic::message::MessageTopicRefPtr m_topic;
    quarn::logic::message::MessageTypeRefPtr m_messageType;
    LuaFunctionWrapper m_function;
    std::vector<quarn::reflect::Value> m_arguments;
};

using LuaMessageHandlerRefPtr = quarn::core::RefPtr<LuaMessageHandler>;

} // namespace quarn::lua
