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

    const LuaTableWrapper& m_table;
    std::string m_name;
};

} // namespace

LuaTableWrapper::LuaTableWrapper(lua_State* state, int index) : m_state(mainLuaState(state))
{
    addLuaStateReference(m_state);
    lua_pushvalue(state, index);
    m_reference = luaL_ref(state, LUA_REGISTRYINDEX);
}

LuaTableWrapper::LuaTableWrapper(const LuaTableWrapper& other) : quarn::reflect::ReflectionExtension()
{
    *this = other;
}

LuaTableWrapper& LuaTableWrapper::operator=(const LuaTableWrapper& other)
{
    if (this == &other)
        return *this;
    drop();
    m_properties.clear();
    if (other.m_state) {
        m_state = other.m_state;
        addLuaStateReference(m_state);
        other.push(m_state);
        m_reference = luaL_ref(m_state, LUA_REGISTRYINDEX);
    }
    return *this;
}

LuaTableWrapper::~LuaTableWrapper()
{
    drop();
}

void LuaTableWrapper::drop()
{
    if (!m_state)
        return;
    luaL_unref(m_state, LUA_REGISTRYINDEX, m_reference);
    m_reference = NO_TABLE;
    lua_State* state = m_state;
    m_state = nullptr;
    releaseLuaState(state);
}

void LuaTableWrapper::push(lua_State* state) const
{
    if (m_state && m_reference != NO_TABLE)
        lua_rawgeti(state, LUA_REGISTRYINDEX, m_reference);
    else
        lua_pushnil(state);
}

quarn::reflect::Property* LuaTableWrapper::getProperty(const Value&, const std::string& name) const
{
    if (name.empty() || !m_state)
        throw quarn::core::Exception("Invalid lua type!");
    const int luaType = LuaTablePropertyGetter::fieldType(*this, name);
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
