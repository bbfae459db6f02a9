#pragma once

#include <exception>

#include "quarn/reflect/value.h"

struct lua_State;

namespace quarn::core {
class RefCounted;
}
namespace quarn::reflect {
class Type;
}

namespace quarn::lua {

// The block of every full userdata the binding makes for a reflected value.
struct ValueUserdata
{
    quarn::reflect::Value m_value;
    // The value this one belongs to: the owner of a container, the object a method was read from.
    quarn::reflect::Value* m_parent = nullptr;
    // One reference held on this object while the userdata lives.
    quarn::core::RefCounted* m_reference = nullptr;
    // The object belongs to Lua and goes with the userdata.
    bool m_owned = false;
    bool m_ownsParent = false;
};

extern const char* const VALUE_METATABLE;
extern const char* const CONTAINER_METATABLE;
extern const char* const ITERATOR_METATABLE;

// Pushes exactly one Lua value; returns 1.
int pushValue(lua_State* state, const quarn::reflect::Value& value, const quarn::reflect::Value* parent, bool owned);
// The Lua value at the index as a reflected value; never pops.
quarn::reflect::Value getValue(lua_State* state, int index);
// Adapts an argument to the parameter type it is passed to.
void convertValue(const quarn::reflect::Type* target, quarn::reflect::Value& value);
// The binding's record of the userdata at the index, or null for anything
// else (other userdata included).
ValueUserdata* toValueUserdata(lua_State* state, int index);
// The same for a userdata with that one metatable.
ValueUserdata* toValueUserdata(lua_State* state, int index, const char* metatable);

void registerValueMetatable(lua_State* state);
void registerContainerMetatables(lua_State* state);
void reportScriptException(lua_State* state, const std::exception& exception);

// Makes the named metatable (luaL_newmetatable) and leaves it on top; the
// binding finds it again without hashing the name.
void newBindingMetatable(lua_State* state, const char* name);
// Pushes the metatable made so (one of the names above), or nil.
void pushBindingMetatable(lua_State* state, const char* name);
// Pushes a new userdata with the record and the named metatable.
ValueUserdata* newValueUserdata(lua_State* state, const char* metatable, const quarn::reflect::Value& value);
// Leaves an empty record in the userdata once its objects are released.
void resetValueUserdata(ValueUserdata* userdata);
// Makes the collector of value records the __gc of the metatable on top;
// it releases only userdata that carry that metatable.
void setValueCollector(lua_State* state);
// Whether the value's type writes it as text of its own.
bool hasWriter(const quarn::reflect::Value& value);
// Numbers narrowed for container positions; refuses what 64 bits cannot hold.
unsigned toUnsignedPosition(double number);

} // namespace quarn::lua
