#pragma once

#include <vector>

#include "quarn/core/refcounted.h"
#include "quarn/core/updateable.h"
#include "quarn/modules/lua/luamessagehandler.h"

struct lua_State;

namespace quarn::lua {

// The message pump of one state (the "luaMessaging" field of the quarn
// table): owns the state's message handlers and runs them on update.
class LuaScriptMessageHandler : public quarn::core::Updateable, public quarn::core::RefCounted
{
public:
    explicit LuaScriptMessageHandler(lua_State* state);
    ~LuaScriptMessageHandler() override;

    void addHandler(LuaMessageHandler* handler);
    void update(double time, double deltaTime) override;
    std::size_t numberOfHandlers() const { return m_handlers.size(); }

    // Lets go of the handlers of the state's pump, when it has one. Called
    // when nothing outside the state holds it any more.
    static void dropHandlers(lua_State* state);

private:
    void releaseHandlers();

    std::vector<LuaMessageHandlerRefPtr> m_handlers;
    lua_State* m_state;
};

using LuaScriptMessageHandlerRefPtr = quarn::core::RefPtr<LuaScriptMessageHandler>;

} // namespace quarn::lua
