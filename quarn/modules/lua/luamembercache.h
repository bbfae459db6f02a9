#pragma once

#include <lua.hpp>

namespace quarn::reflect {
class Type;
}

namespace quarn::lua {

// What a key of a reflected object led to (a method, a property), kept per
// Lua state and class in the upvalues of the metamethod reading or writing
// members, so that the next access with that key skips the look-up by name
// through the class and its bases. The closure's upvalues: 1 the metatable,
// 2 the table of classes, 3 the member revision the table was filled at.
// The whole table goes when the reflection gains or loses members.
//
// Pushes a closure of the function with the metatable on top of the stack
// and an empty cache as upvalues.
void pushMemberCacheClosure(lua_State* state, lua_CFunction function);
// Pushes what the running closure's cache holds for the key at the (positive)
// index on objects of the type and answers its Lua type; pushes nil and
// answers LUA_TNIL when it holds nothing.
int pushCachedMember(lua_State* state, const quarn::reflect::Type* type, int keyIndex);
// Files the value on top under the key at the index for the type, and pops it.
void cacheMember(lua_State* state, const quarn::reflect::Type* type, int keyIndex);
// Whether what a look-up by name answers for objects of the type depends on
// the type alone: no reflection extension on it or its bases.
bool cachesMembersOf(const quarn::reflect::Type* type);

} // namespace quarn::lua
