/*
 * Runs a Lua function on messages drained from a topic subscription. The constructor takes a
 * reference to the main Lua state before it subscribes; processMessages then empties the queue,
 * passing messages of the wanted type to handleMessage and dropping the others. The destructor
 * lets go of the arguments and the function before it gives the state back.
 */
#include "quarn/modules/lua/luamessagehandler.h"

#include "quarn/logic/message/message.h"
#include "quarn/logic/message/messagetopic.h"
#include "quarn/logic/message/messagetyperegistry.h"
#include "quarn/modules/lua/luautility.h"

namespace quarn::lua {

using namespace quarn::logic::message;

LuaMessageHandler::LuaMessageHandler(lua_State* state, const std::string& topicPath, const std::string& typeName,
                                     const LuaFunctionWrapper& function)
    : m_state(mainLuaState(state)), m_function(function)
{
    addLuaStateReference(m_state);
    m_topic = MessageTopic::findOrCreate(topicPath);
    subscribe(m_topic.get());
    m_messageType = MessageTypeRegistry::instance().getMessageType(typeName);
}

LuaMessageHandler::~LuaMessageHandler()
{
    // Emptied by hand because the members' own destructors run only after releaseLuaState below.
    m_arguments.clear();
    unsubscribeAll();
    // The function goes while the state is still held.
    m_function = LuaFunctionWrapper();
    releaseLuaState(m_state);
}

void LuaMessageHandler::handleMessage(Message* message)
{
    // A copy, so that the message added for this call does not pile up in m_arguments.
    std::vector<quarn::reflect::Value> arguments = m_arguments;
    arguments.emplace_back(static_cast<const Message*>(message));
    m_function.call(arguments.data(), static_cast<int>(arguments.size()));
}

void LuaMessageHandler::processMessages()
{
    while (Message* message = queue().front()) {
        // The queue may be the message's last holder.
        MessageRefPtr held(message);
        try {
            if (message->getMessageType() == m_messageType.get())
                handleMessage(message);
        } catch (...) {
            // Without this pop the failed message would stay in front and be handled again by the
            // next call.
            queue().pop();
            throw;
        }
        queue().pop();
    }
}

} // namespace quarn::lua
