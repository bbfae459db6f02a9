#pragma once

#include <map>
#include <memory>
#include <string>
#include <utility>

#include "quarn/modules/lua/luaregistryreference.h"
#include "quarn/reflect/property.h"
#include "quarn/reflect/reflectionextension.h"

struct lua_State;

namespace quarn::reflect {
class Type;
}

namespace quarn::lua {

// A reference to one Lua table, read as a reflected object: every field of
// the table is a read-only property. Like every registry reference it does
// not keep its state open; once the state closes it refers to no table and
// its fields read as nothing.
class LuaTableWrapper : public quarn::reflect::ReflectionExtension, public LuaRegistryReference
{
public:
    static constexpr int NO_TABLE = -1;

    LuaTableWrapper() : LuaRegistryReference(NO_TABLE) {}
    // Refers to the table at the stack index; the stack is unchanged.
    LuaTableWrapper(lua_State* state, int index);
    LuaTableWrapper(const LuaTableWrapper& other);
    LuaTableWrapper& operator=(const LuaTableWrapper& other);
    ~LuaTableWrapper() override = default;

    quarn::reflect::Property* getProperty(const quarn::reflect::Value& object, const std::string& name) const override;

private:
    // The properties handed out, by name and Lua type; they live as long as the wrapper.
    mutable std::map<std::pair<std::string, int>, std::unique_ptr<quarn::reflect::Property>> m_properties;
};

// The reflected type of a Lua type code: nil void, boolean bool, userdata
// reflect::Value, number double, string std::string; others throw.
quarn::reflect::Type* convertLuaType(int luaType);

} // namespace quarn::lua
