/*
 * Ties registry references to the life of the Lua state they point into. attach files an object in
 * a process-wide set under the state's main thread, and forgetState walks that set to blank its
 * objects, so that none of them later calls luaL_unref on a closed state. Between the two,
 * copying, assigning and dropping keep the set and each object's own registry slot in step.
 */
#include "quarn/modules/lua/luaregistryreference.h"

#include <mutex>
#include <unordered_map>
#include <unordered_set>

#include <lua.hpp>

#include "quarn/modules/lua/luautility.h"

namespace quarn::lua {

namespace {

// The live references of every open state, so that its close can empty them.
std::mutex s_referencesMutex;

// Built at the first call, so it is there even for references made while other static objects are
// constructed.
std::unordered_map<lua_State*, std::unordered_set<LuaRegistryReference*>>& liveReferences()
{
    static std::unordered_map<lua_State*, std::unordered_set<LuaRegistryReference*>> references;
    return references;
}

} // namespace

LuaRegistryReference::LuaRegistryReference(const LuaRegistryReference& other)
    : m_reference(other.m_none), m_none(other.m_none)
{
    if (!other.m_state)
        return;
    attach(other.m_state);
    if (other.holdsValue()) {
        // Goes through the stack to get a slot of its own; with a shared number, the first of the
        // two to go would free the slot under the other.
        other.push(m_state);
        takeTop(m_state);
    }
}

LuaRegistryReference& LuaRegistryReference::operator=(const LuaRegistryReference& other)
{
    if (this == &other)
        return *this;
    // Has to come before detach, which clears m_state.
    if (m_state && holdsValue())
        luaL_unref(m_state, LUA_REGISTRYINDEX, m_reference);
    m_reference = m_none;
    if (m_state != other.m_state) {
        detach();
        if (other.m_state)
            attach(other.m_state);
    }
    if (other.holdsValue()) {
        other.push(m_state);
        takeTop(m_state);
    }
    return *this;
}

LuaRegistryReference::~LuaRegistryReference()
{
    drop();
}

void LuaRegistryReference::attach(lua_State* state)
{
    // A coroutine may be collected while the reference lives on; the main thread lasts as long as
    // the state.
    lua_State* main = mainLuaState(state);
    {
        std::lock_guard<std::mutex> lock(s_referencesMutex);
        liveReferences()[main].insert(this);
    }
    m_state = main;
}

void LuaRegistryReference::takeTop(lua_State* state)
{
    m_reference = luaL_ref(state, LUA_REGISTRYINDEX);
}

void LuaRegistryReference::detach()
{
    if (!m_state)
        return;
    std::lock_guard<std::mutex> lock(s_referencesMutex);
    auto found = liveReferences().find(m_state);
    if (found != liveReferences().end()) {
        found->second.erase(this);
        if (found->second.empty())
            liveReferences().erase(found);
    }
    m_state = nullptr;
}

void LuaRegistryReference::drop()
{
    if (m_state && holdsValue())
        luaL_unref(m_state, LUA_REGISTRYINDEX, m_reference);
    m_reference = m_none;
    detach();
}

void LuaRegistryReference::push(lua_State* state) const
{
    if (m_state && holdsValue())
        lua_rawgeti(state, LUA_REGISTRYINDEX, m_reference);
    else
        lua_pushnil(state);
}

// The state is looked up as given, so it must be the main thread, under which attach filed the
// references.
void LuaRegistryReference::forgetState(lua_State* state)
{
    std::lock_guard<std::mutex> lock(s_referencesMutex);
    auto found = liveReferences().find(state);
    if (found == liveReferences().end())
        return;
    for (LuaRegistryReference* reference : found->second) {
        // Set directly, since detach would lock the mutex a second time and erase from the set
        // being walked.
        reference->m_state = nullptr;
        reference->m_reference = reference->m_none;
    }
    liveReferences().erase(found);
}

} // namespace quarn::lua
