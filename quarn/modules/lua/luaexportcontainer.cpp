#include <cstring>
#include <memory>
#include <string>

#include <lua.hpp>

#include "quarn/core/logger.h"
#include "quarn/core/refcounted.h"
#include "quarn/modules/lua/luaexportvalue.h"
#include "quarn/modules/lua/luasandbox.h"
#include "quarn/modules/lua/luautility.h"
#include "quarn/reflect/containerannotation.h"
#include "quarn/reflect/type.h"
#include "quarn/reflect/value.h"

// The Lua face of reflected containers: length, indexing from 0, pairs,
// text form, add, remove and clear.
namespace quarn::lua {

using quarn::reflect::ContainerAnnotation;
using quarn::reflect::ElementIterator;
using quarn::reflect::Value;

namespace {

struct Container
{
    const ContainerAnnotation* annotation;
    const Value& owner;
};

// A collected record holds no annotation any more.
const ContainerAnnotation* annotationOf(const ValueUserdata* userdata)
{
    const ContainerAnnotation* annotation =
        userdata->m_value.empty() ? nullptr : userdata->m_value.getPointer<const ContainerAnnotation>();
    if (!annotation)
        throw LuaScriptError("Container no longer exists!");
    return annotation;
}

Container checkContainer(lua_State* state)
{
    auto* userdata = static_cast<ValueUserdata*>(luaL_checkudata(state, 1, CONTAINER_METATABLE));
    static const Value none;
    return {annotationOf(userdata), userdata->m_parent ? *userdata->m_parent : none};
}

// The container's methods; metamethods are Lua's to call, never a script's.
bool isContainerMethod(const char* name)
{
    return std::strcmp(name, "add") == 0 || std::strcmp(name, "remove") == 0 || std::strcmp(name, "clear") == 0;
}

bool isNumericKey(lua_State* state, int index)
{
    return lua_type(state, index) == LUA_TNUMBER || (lua_type(state, index) == LUA_TSTRING && lua_isnumber(state, index));
}

Value keyAt(lua_State* state, int index)
{
    if (isNumericKey(state, index))
        return Value(toUnsignedPosition(lua_tonumber(state, index)));
    return getValue(state, index);
}

std::string elementText(const Value& element)
{
    if (hasWriter(element))
        return element.toString();
    std::string text(1, '[');
    text += element.type()->toString();
    text += ']';
    return text;
}

int lengthBody(lua_State* state)
{
    Container container = checkContainer(state);
    if (!container.annotation->elementCounter())
        throw LuaScriptError("Container elements not countable!");
    lua_pushnumber(state, container.annotation->elementCounter()->count(container.owner));
    return 1;
}

int indexBody(lua_State* state)
{
    luaL_checkudata(state, 1, CONTAINER_METATABLE);
    luaL_checkany(state, 2);
    // Methods and metamethods first, for names that are no numbers.
    if (lua_type(state, 2) == LUA_TSTRING && !lua_isnumber(state, 2)) {
        const char* name = lua_tostring(state, 2);
        if (isContainerMethod(name) && luaL_getmetafield(state, 1, name))
            return 1;
    }
    Container container = checkContainer(state);
    if (!container.annotation->elementGetter())
        throw LuaScriptError("Container elements cannot be indexed!");
    Value element;
    container.annotation->elementGetter()->get(container.owner, keyAt(state, 2), element);
    return pushValue(state, element, nullptr, false);
}

int newIndexBody(lua_State* state)
{
    luaL_checkudata(state, 1, CONTAINER_METATABLE);
    luaL_checkany(state, 3);
    Container container = checkContainer(state);
    if (!container.annotation->elementSetter())
        throw LuaScriptError("Container elements cannot be indexed!");
    const Value value = getValue(state, 3);
    checkScriptPathArguments(container.annotation, &value, 1);
    container.annotation->elementSetter()->set(container.owner, keyAt(state, 2), value);
    return 0;
}

int iterateBody(lua_State* state)
{
    auto* userdata = static_cast<ValueUserdata*>(luaL_checkudata(state, 1, ITERATOR_METATABLE));
    const double control = lua_isnoneornil(state, 2) ? 0.0 : luaL_checknumber(state, 2);
    auto* iterator = userdata->m_value.empty() ? nullptr : userdata->m_value.getPointer<ElementIterator>();
    if (!iterator)
        throw LuaScriptError("Iterator no longer exists!");
    static const Value none;
    const Value& owner = userdata->m_parent ? *userdata->m_parent : none;
    if (!iterator->hasNext(owner)) {
        lua_pushnil(state);
        return 1;
    }
    Value element = iterator->next(owner);
    lua_pushnumber(state, control + 1);
    pushValue(state, element, nullptr, false);
    return 2;
}

int pairsBody(lua_State* state)
{
    auto* container = static_cast<ValueUserdata*>(luaL_checkudata(state, 1, CONTAINER_METATABLE));
    const ContainerAnnotation* annotation = annotationOf(container);
    if (!annotation->elementIterator())
        throw LuaScriptError("Container elements cannot be iterated!");
    lua_pushcfunction(state, &guarded<iterateBody>);
    std::unique_ptr<ElementIterator> clone(annotation->elementIterator()->clone());
    static const Value none;
    const Value owner = container->m_parent ? *container->m_parent : none;
    pushValue(state, Value(clone.get()), &owner, true);
    clone.release();
    lua_pushnil(state);
    return 3;
}

int toStringBody(lua_State* state)
{
    Container container = checkContainer(state);
    if (!container.annotation->elementIterator())
        throw LuaScriptError("Container not printable because there is no iterator!");
    std::unique_ptr<ElementIterator> iterator(container.annotation->elementIterator()->clone());
    auto* map = dynamic_cast<quarn::reflect::MapElementIterator*>(iterator.get());
    std::string text;
    while (iterator->hasNext(container.owner)) {
        Value element = iterator->next(container.owner);
        if (map) {
            text += '[';
            text += elementText(map->key());
            text += ": ";
            text += elementText(map->mappedValue());
            text += ']';
        } else
            text += elementText(element);
    }
    lua_pushlstring(state, text.data(), text.size());
    return 1;
}

int addBody(lua_State* state)
{
    luaL_checkany(state, 2);
    Container container = checkContainer(state);
    if (!container.annotation->elementAdder())
        throw LuaScriptError("Cannot add elements to container!");
    const Value value = getValue(state, 2);
    checkScriptPathArguments(container.annotation, &value, 1);
    container.annotation->elementAdder()->add(container.owner, value);
    lua_settop(state, 2);
    return 1;
}

int removeBody(lua_State* state)
{
    luaL_checkany(state, 2);
    Container container = checkContainer(state);
    if (!container.annotation->elementRemover())
        throw LuaScriptError("Cannot remove elements from container!");
    container.annotation->elementRemover()->remove(container.owner, getValue(state, 2));
    lua_settop(state, 2);
    return 1;
}

int clearBody(lua_State* state)
{
    Container container = checkContainer(state);
    if (!container.annotation->elementRemover())
        throw LuaScriptError("Container not clearable!");
    container.annotation->elementRemover()->clear(container.owner);
    return 0;
}

// The iterator clone is Lua's whatever else the userdata holds.
int collectIterator(lua_State* state)
{
    ValueUserdata* userdata = toValueUserdata(state, 1, ITERATOR_METATABLE);
    if (!userdata)
        return 0;
    if (userdata->m_owned && !userdata->m_value.empty())
        delete userdata->m_value.getPointer<ElementIterator>();
    if (userdata->m_reference)
        userdata->m_reference->release();
    if (userdata->m_ownsParent)
        delete userdata->m_parent;
    resetValueUserdata(userdata);
    return 0;
}

} // namespace

void registerContainerMetatables(lua_State* state)
{
    static const luaL_Reg containerEntries[] = {
        {"__len", &guarded<lengthBody>},
        {"__index", &guarded<indexBody>},
        {"__newindex", &guarded<newIndexBody>},
        {"__pairs", &guarded<pairsBody>},
        {"__tostring", &guarded<toStringBody>},
        {"add", &guarded<addBody>},
        {"remove", &guarded<removeBody>},
        {"clear", &guarded<clearBody>},
        {nullptr, nullptr},
    };
    static const luaL_Reg iteratorEntries[] = {
        {"__gc", &collectIterator},
        {nullptr, nullptr},
    };
    newBindingMetatable(state, CONTAINER_METATABLE);
    luaL_register(state, nullptr, containerEntries);
    setValueCollector(state);
    protectMetatable(state);
    lua_pop(state, 1);
    newBindingMetatable(state, ITERATOR_METATABLE);
    luaL_register(state, nullptr, iteratorEntries);
    protectMetatable(state);
    lua_pop(state, 1);
}

} // namespace quarn::lua
