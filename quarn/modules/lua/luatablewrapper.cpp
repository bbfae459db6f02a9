/*
 * Presents the fields of a Lua table as reflection properties whose getters read the table afresh
 * at each call. getProperty looks up the field's present Lua type, then hands out a property
 * cached under name and type, with a getter that refers back to the wrapper. A read pushes the
 * table, puts the field in its place and pops the field once it is converted.
 */
#include "quarn/modules/lua/luatablewrapper.h"

#include <lua.hpp>

#include "quarn/core/exception.h"
#include "quarn/modules/lua/luaexportvalue.h"
#include "quarn/modules/lua/luautility.h"
#include "quarn/reflect/property.h"
#include "quarn/reflect/propertygetter.h"
#include "quarn/reflect/typeof.h"

namespace quarn::lua {

using quarn::reflect::Value;

namespace {

// Reads one field of the table each time it is asked.
class LuaTablePropertyGetter : public quarn::reflect::PropertyGetter
{
public:
    LuaTablePropertyGetter(const LuaTableWrapper& table, const std::string& name) : m_table(table), m_name(name) {}

    // The Lua type of the field now.
    static int fieldType(const LuaTableWrapper& table, const std::string& name)
    {
        LuaTablePropertyGetter getter(table, name);
        getter.pushField();
        const int type = lua_type(table.getState(), -1);
        lua_pop(table.getState(), 1);
        return type;
    }

    Value& get(const Value&, Value& result) const override
    {
        lua_State* state = m_table.getState();
        // Once the state is gone the field reads as an empty Value, while getType and getProperty
        // throw.
        if (!state) {
            result = Value();
            return result;
        }
        pushField();
        try {
            result = getValue(state, -1);
        } catch (...) {
            lua_pop(state, 1);
            throw;
        }
        lua_pop(state, 1);
        return result;
    }

    quarn::reflect::Type* getType() const override
    {
        if (m_name.empty() || !m_table.getState())
            throw quarn::core::Exception("Invalid lua type!");
        pushField();
        const int type = lua_type(m_table.getState(), -1);
        lua_pop(m_table.getState(), 1);
        return convertLuaType(type);
    }

private:
    void pushField() const
    {
        lua_State* state = m_table.getState();
        m_table.push(state);
        if (lua_istable(state, -1))
            lua_getfield(state, -1, m_name.c_str());
        else
            lua_pushnil(state);
        lua_remove(state, -2);
    }

    // A reference, not a copy: the getter belongs to a property cached in this same wrapper or, in
    // fieldType, lasts for one call, so the wrapper has to outlive it.
    const LuaTableWrapper& m_table;
    std::string m_name;
};

} // namespace

LuaTableWrapper::LuaTableWrapper(lua_State* state, int index) : LuaRegistryReference(NO_TABLE)
{
    attach(state);
    lua_pushvalue(state, index);
    takeTop(state);
}

// A copy hands out properties of its own; the original's read through the original.
LuaTableWrapper::LuaTableWrapper(const LuaTableWrapper& other)
    : quarn::reflect::ReflectionExtension(), LuaRegistryReference(other)
{
}

LuaTableWrapper& LuaTableWrapper::operator=(const LuaTableWrapper& other)
{
    if (this != &other) {
        LuaRegistryReference::operator=(other);
        // The cached properties go with the old table; pointers from earlier getProperty calls are
        // invalid afterwards.
        m_properties.clear();
    }
    return *this;
}

quarn::reflect::Property* LuaTableWrapper::getProperty(const Value&, const std::string& name) const
{
    if (name.empty() || !getState())
        throw quarn::core::Exception("Invalid lua type!");
    const int luaType = LuaTablePropertyGetter::fieldType(*this, name);
    // The type is part of the key because a property's type is fixed when it is made. A field that
    // changes from 1 to "a" gets a second property, and pointers to the number one stay valid. For
    // a table or function field convertLuaType throws, the entry stays null and the next call
    // tries again.
    std::unique_ptr<quarn::reflect::Property>& cached = m_properties[{name, luaType}];
    if (!cached) {
        cached = std::make_unique<quarn::reflect::Property>(name, convertLuaType(luaType));
        cached->setGetter(new LuaTablePropertyGetter(*this, name));
    }
    return cached.get();
}

quarn::reflect::Type* convertLuaType(int luaType)
{
    using quarn::reflect::typeOf;
    switch (luaType) {
    case LUA_TNIL:
        return typeOf<void>();
    case LUA_TBOOLEAN:
        return typeOf<bool>();
    case LUA_TLIGHTUSERDATA:
    case LUA_TUSERDATA:
        return typeOf<Value>();
    case LUA_TNUMBER:
        return typeOf<double>();
    case LUA_TSTRING:
        return typeOf<std::string>();
    default:
        throw quarn::core::Exception("Invalid lua type!");
    }
}

} // namespace quarn::lua
