/*
 * Holds the message handlers of one Lua state and runs their messages on update. The pump puts its
 * address in the state's registry, so that dropHandlers can find it from the state alone. A
 * handler added raises the state's count of internal holders and one released lowers it, which
 * lets releaseLuaState tell when only handlers are left.
 */
#include "quarn/modules/lua/luascriptmessagehandler.h"

#include "quarn/modules/lua/luautility.h"

namespace quarn::lua {

namespace {

constexpr const char* PUMP_KEY = "_MH";
// A handler holds its state once; its function wrapper holds nothing.
constexpr int HOLDS_PER_HANDLER = 1;

} // namespace

LuaScriptMessageHandler::LuaScriptMessageHandler(lua_State* state) : m_state(mainLuaState(state))
{
    // Stored as the RefCounted base, since dropHandlers casts the bare pointer back to exactly
    // that type.
    setRegistryObject(m_state, PUMP_KEY, static_cast<quarn::core::RefCounted*>(this));
}

LuaScriptMessageHandler::~LuaScriptMessageHandler()
{
    if (getRegistryObject(m_state, PUMP_KEY) == static_cast<quarn::core::RefCounted*>(this))
        setRegistryObject(m_state, PUMP_KEY, nullptr);
    releaseHandlers();
}

void LuaScriptMessageHandler::addHandler(LuaMessageHandler* handler)
{
    m_handlers.emplace_back(handler);
    addInternalHolders(m_state, HOLDS_PER_HANDLER);
}

void LuaScriptMessageHandler::update(double, double)
{
    // A handler's function may register further handlers; they wait for the next update.
    const std::size_t count = m_handlers.size();
    for (std::size_t i = 0; i < count && i < m_handlers.size(); ++i) {
        // This reference keeps the handler alive if its own code empties the list.
        LuaMessageHandlerRefPtr handler = m_handlers[i];
        handler->processMessages();
    }
}

void LuaScriptMessageHandler::releaseHandlers()
{
    std::vector<LuaMessageHandlerRefPtr> handlers;
    handlers.swap(m_handlers);
    for (LuaMessageHandlerRefPtr& handler : handlers) {
        // Lowered before the handler goes: if letting go of it releases the state, the old count
        // would still match there and start the drop again.
        addInternalHolders(m_state, -HOLDS_PER_HANDLER);
        handler = nullptr;
    }
}

void LuaScriptMessageHandler::dropHandlers(lua_State* state)
{
    auto* counted = static_cast<quarn::core::RefCounted*>(getRegistryObject(state, PUMP_KEY));
    if (auto* pump = dynamic_cast<LuaScriptMessageHandler*>(counted))
        pump->releaseHandlers();
}

} // namespace quarn::lua
