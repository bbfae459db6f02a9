#pragma once

#include <string>

#include "quarn/modules/lua/luaregistryreference.h"
#include "quarn/reflect/value.h"

struct lua_State;

namespace quarn::lua {

// A reference to one Lua function; how engine code keeps a Lua callback and
// how a function travels as a reflected value. Like every registry reference
// it does not keep its state open; when the state closes, the wrapper is
// emptied and calls nothing.
class LuaFunctionWrapper : public LuaRegistryReference
{
public:
    // The registry reference of a wrapper that holds nothing.
    static constexpr int NO_FUNCTION = -2;

    LuaFunctionWrapper() : LuaRegistryReference(NO_FUNCTION) {}
    // Refers to whatever value the stack slot holds; the stack is unchanged.
    LuaFunctionWrapper(lua_State* state, int index);
    // Refers to the global of that name when it is a function.
    LuaFunctionWrapper(lua_State* state, const char* globalName);
    LuaFunctionWrapper(const LuaFunctionWrapper& other) = default;
    LuaFunctionWrapper& operator=(const LuaFunctionWrapper& other) = default;
    virtual ~LuaFunctionWrapper() = default;

    bool holdsFunction() const { return holdsValue(); }

    // Calls through the protected call, dropping any result. A wrapper that
    // holds nothing calls nothing.
    void call(const quarn::reflect::Value* arguments, int count) const;
};

// Calls the function on top of the stack with a traceback handler; the
// stack is restored and (unless switched off) a full collection runs after
// every call, so that userdata made by the call let go of their objects.
// The function name goes into the exceptions of failed calls.
void callProtected(lua_State* state, const quarn::reflect::Value* arguments, int count,
                   quarn::reflect::Value* result, const char* function = "quarn::lua::callLuaFunction");
// Message handler of the protected calls: appends Lua's stack traceback.
int tracebackHandler(lua_State* state);
// Calls the global function of that name.
void callLuaFunction(const std::string& name, lua_State* state, const quarn::reflect::Value* arguments, int count,
                     quarn::reflect::Value* result);

// Whether protected calls end with a full collection (on by default).
void setCollectAfterCalls(bool collect);
bool getCollectAfterCalls();

} // namespace quarn::lua
