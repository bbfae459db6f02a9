/*
 * Keeps member values found for reflected types in the upvalues of the Lua closure that is
 * running, in a table keyed by type address and then by member key. pushCachedMember reads that
 * table and swaps it for an empty one once the reflection's revision has moved on; cacheMember
 * files a value for later reads. Both reach the table through upvalue indices, so they work only
 * inside a function that pushMemberCacheClosure wrapped.
 */
#include "quarn/modules/lua/luamembercache.h"

#include "quarn/reflect/annotationset.h"
#include "quarn/reflect/memberrevision.h"
#include "quarn/reflect/type.h"

namespace quarn::lua {

using quarn::reflect::Type;

namespace {

// Upvalue 1 is the metatable.
constexpr int CLASSES = 2;
constexpr int REVISION = 3;

void* keyOf(const Type* type) { return const_cast<Type*>(type); }

} // namespace

void pushMemberCacheClosure(lua_State* state, lua_CFunction function)
{
    // The copy becomes upvalue 1, so the caller's metatable is still on the stack, below the
    // closure.
    lua_pushvalue(state, -1);
    lua_newtable(state);
    *static_cast<unsigned*>(lua_newuserdata(state, sizeof(unsigned))) = quarn::reflect::memberRevision();
    lua_pushcclosure(state, function, REVISION);
}

int pushCachedMember(lua_State* state, const Type* type, int keyIndex)
{
    auto* revision = static_cast<unsigned*>(lua_touserdata(state, lua_upvalueindex(REVISION)));
    const unsigned now = quarn::reflect::memberRevision();
    if (*revision != now) {
        lua_newtable(state);
        lua_replace(state, lua_upvalueindex(CLASSES));
        *revision = now;
        lua_pushnil(state);
        return LUA_TNIL;
    }
    lua_pushlightuserdata(state, keyOf(type));
    lua_rawget(state, lua_upvalueindex(CLASSES));
    if (!lua_istable(state, -1))
        return LUA_TNIL; // the nil is on top
    lua_pushvalue(state, keyIndex);
    lua_rawget(state, -2);
    // Puts the value in the place of the class table, so that one value is left on every path.
    lua_replace(state, -2);
    return lua_type(state, -1);
}

void cacheMember(lua_State* state, const Type* type, int keyIndex)
{
    // The revision is not compared here: a value filed after a change goes with the rest at the
    // next pushCachedMember.
    lua_pushlightuserdata(state, keyOf(type));
    lua_rawget(state, lua_upvalueindex(CLASSES));
    if (!lua_istable(state, -1)) {
        lua_pop(state, 1);
        lua_newtable(state);
        lua_pushlightuserdata(state, keyOf(type));
        lua_pushvalue(state, -2);
        lua_rawset(state, lua_upvalueindex(CLASSES));
    }
    lua_pushvalue(state, keyIndex);
    // The stack is now value, class table, key, so -3 is the value.
    lua_pushvalue(state, -3);
    lua_rawset(state, -3);
    lua_pop(state, 2);
}

bool cachesMembersOf(const Type* type)
{
    if (type->annotationSet().reflectionExtension())
        return false;
    for (const Type* base : type->bases())
        if (!cachesMembersOf(base))
            return false;
    return true;
}

} // namespace quarn::lua
