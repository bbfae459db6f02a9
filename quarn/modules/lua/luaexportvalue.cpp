#include "quarn/modules/lua/luaexportvalue.h"

#include <ostream>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include <lua.hpp>

#include "quarn/core/exception.h"
#include "quarn/core/logger.h"
#include "quarn/core/refcounted.h"
#include "quarn/io/parseexception.h"
#include "quarn/modules/lua/luafunctionwrapper.h"
#include "quarn/modules/lua/luamembercache.h"
#include "quarn/modules/lua/luasandbox.h"
#include "quarn/modules/lua/luascript.h"
#include "quarn/modules/lua/luastatelimits.h"
#include "quarn/modules/lua/luatablewrapper.h"
#include "quarn/modules/lua/luautility.h"
#include "quarn/reflect/constructor.h"
#include "quarn/reflect/constructornotfoundexception.h"
#include "quarn/reflect/containerannotation.h"
#include "quarn/reflect/enumerationannotation.h"
#include "quarn/reflect/findcaster.h"
#include "quarn/reflect/instantiationofabstracttypeexception.h"
#include "quarn/reflect/method.h"
#include "quarn/reflect/methodpropertyaccessors.h"
#include "quarn/reflect/property.h"
#include "quarn/reflect/propertysetter.h"
#include "quarn/reflect/propertyvaluewriter.h"
#include "quarn/reflect/type.h"
#include "quarn/reflect/typedestructor.h"
#include "quarn/reflect/typeof.h"
#include "quarn/reflect/unreflectedtypeexception.h"
#include "quarn/reflect/valuecaster.h"

namespace quarn::lua {

using quarn::reflect::Method;
using quarn::reflect::Property;
using quarn::reflect::Type;
using quarn::reflect::typeOf;
using quarn::reflect::Value;

const char* const VALUE_METATABLE = "quarn::reflect::Value";
const char* const CONTAINER_METATABLE = "quarn::reflect::ContainerAnnotation";
const char* const ITERATOR_METATABLE = "quarn::reflect::ElementIterator";

namespace {

std::string format(const char* pattern, const std::string& a, const std::string& b = std::string())
{
    int size = std::snprintf(nullptr, 0, pattern, a.c_str(), b.c_str());
    std::string text(static_cast<std::size_t>(size), '\0');
    std::snprintf(text.data(), text.size() + 1, pattern, a.c_str(), b.c_str());
    return text;
}

[[noreturn]] void fail(const std::string& text)
{
    throw LuaScriptError(text);
}

std::string formatNumber(double number)
{
    char text[64];
    std::snprintf(text, sizeof(text), "%.17g", number);
    return text;
}

int toInt(double number)
{
    const double whole = std::trunc(number);
    if (std::isnan(number) || whole < static_cast<double>(INT_MIN) || whole > static_cast<double>(INT_MAX))
        fail("Number " + formatNumber(number) + " cannot be passed as int!");
    return static_cast<int>(whole);
}

// What atoi reads, refusing what an int cannot hold.
int readInt(const std::string& text)
{
    errno = 0;
    long long number = std::strtoll(text.c_str(), nullptr, 10);
    if (errno == ERANGE || number < INT_MIN || number > INT_MAX)
        fail("Number '" + text + "' cannot be passed as int!");
    return static_cast<int>(number);
}

// The value of the enumeration that the number names; a number that names
// none is refused like any number the parameter cannot hold.
Value enumerationValue(const quarn::reflect::EnumerationAnnotation& enumeration, const Type* type, double number)
{
    const auto& values = enumeration.values();
    if (number == std::trunc(number) && number >= static_cast<double>(INT_MIN) && number <= static_cast<double>(INT_MAX)) {
        const auto found = values.find(static_cast<int>(number));
        if (found != values.end()) {
            Value value = enumeration.getValueByName(found->second.name());
            if (!value.empty())
                return value;
        }
    }
    fail("Number " + formatNumber(number) + " cannot be passed as " + type->name() + "!");
}

const Type* plainOf(const Type* type)
{
    return type->identity().isReference() && type->referencedType() ? type->referencedType() : type;
}

// The counted object of the value; const objects are counted too.
quarn::core::RefCounted* countedObject(const Value& value)
{
    if (value.empty() || value.isNullPointer())
        return nullptr;
    const Type* plain = value.type()->referencedType() ? value.type()->referencedType() : value.type();
    if (!plain->isDerivedFrom(quarn::reflect::TypeInfoPtr::of<quarn::core::RefCounted>()))
        return nullptr;
    return const_cast<quarn::core::RefCounted*>(value.getPointer<const quarn::core::RefCounted>());
}

void setOwnerReference(ValueUserdata* userdata)
{
    quarn::core::RefCounted* owner = userdata->m_parent ? countedObject(*userdata->m_parent) : nullptr;
    if (owner) {
        owner->addReference();
        userdata->m_reference = owner;
    }
}

void pushContainer(lua_State* state, const quarn::reflect::ContainerAnnotation* annotation, const Value& owner)
{
    ValueUserdata* userdata = newValueUserdata(state, CONTAINER_METATABLE,
                                               Value(static_cast<const quarn::reflect::ContainerAnnotation*>(annotation)));
    userdata->m_parent = new Value(owner);
    userdata->m_ownsParent = true;
    setOwnerReference(userdata);
}

void pushWrapped(lua_State* state, const LuaRegistryReference& wrapper)
{
    if (wrapper.getState() && mainLuaState(wrapper.getState()) != mainLuaState(state))
        fail("Lua values cannot be passed to another Lua state!");
    wrapper.push(state);
}

// Whether the value at the index is a userdata carrying the metatable in
// upvalue 1 of the running closure; every metamethod of values has it there.
ValueUserdata* ownValue(lua_State* state, int index)
{
    if (lua_type(state, index) != LUA_TUSERDATA || !lua_getmetatable(state, index))
        return nullptr;
    const bool ours = lua_rawequal(state, -1, lua_upvalueindex(1)) != 0;
    lua_pop(state, 1);
    return ours ? static_cast<ValueUserdata*>(lua_touserdata(state, index)) : nullptr;
}

ValueUserdata* checkValue(lua_State* state, int index)
{
    if (ValueUserdata* userdata = ownValue(state, index))
        return userdata;
    // Raises Lua's own argument error.
    return static_cast<ValueUserdata*>(luaL_checkudata(state, index, VALUE_METATABLE));
}

// The arguments of one call, in the frame for the few most calls take.
class ArgumentList
{
public:
    static constexpr std::size_t ROOM = 8;

    explicit ArgumentList(std::size_t capacity)
    {
        if (capacity > ROOM) {
            m_spill.reserve(capacity);
            m_data = m_spill.data();
        }
    }
    ~ArgumentList()
    {
        if (m_data == room())
            for (std::size_t i = 0; i < m_count; ++i)
                m_data[i].~Value();
    }
    ArgumentList(const ArgumentList&) = delete;
    ArgumentList& operator=(const ArgumentList&) = delete;

    // The argument at the index of the stack: the binding's values copied
    // straight from their record.
    void push(lua_State* state, int index)
    {
        if (ValueUserdata* userdata = ownValue(state, index))
            add(userdata->m_value);
        else
            add(getValue(state, index));
    }
    Value* data() { return m_data; }
    std::size_t size() const { return m_count; }

private:
    template <class V>
    void add(V&& value)
    {
        if (m_data == room())
            ::new (static_cast<void*>(m_data + m_count)) Value(std::forward<V>(value));
        else
            m_spill.push_back(std::forward<V>(value));
        ++m_count;
    }
    Value* room() { return reinterpret_cast<Value*>(m_room); }

    alignas(Value) unsigned char m_room[ROOM * sizeof(Value)];
    Value* m_data = room();
    std::size_t m_count = 0;
    std::vector<Value> m_spill;
};

// Never raises: an error in a collector would surface wherever the collection ran.
int collectValue(lua_State* state)
{
    // The collector's upvalue is the metatable it belongs to; only userdata
    // carrying that metatable hold a record to release. Comparing against the
    // upvalue spares a registry look-up by name on every collection.
    if (lua_type(state, 1) != LUA_TUSERDATA || !lua_getmetatable(state, 1))
        return 0;
    const bool ours = lua_rawequal(state, -1, lua_upvalueindex(1)) != 0;
    lua_pop(state, 1);
    if (!ours)
        return 0;
    auto* userdata = static_cast<ValueUserdata*>(lua_touserdata(state, 1));
    try {
        if (userdata->m_reference) {
            userdata->m_reference->release();
        } else if (userdata->m_owned) {
            // An owned container is its owner; the annotation is not Lua's.
            const bool container = userdata->m_value.type() == typeOf<const quarn::reflect::ContainerAnnotation*>();
            const Value& object = container && userdata->m_parent ? *userdata->m_parent : userdata->m_value;
            if (!object.empty() && !object.isNullPointer())
                if (quarn::reflect::TypeDestructor* destructor = object.effectiveType()->destructor())
                    destructor->destroy(object);
        }
    } catch (const std::exception& e) {
        QUARN_LOG(LOG_ERROR) << "Destroying a Lua value failed: " << e.what() << std::endl;
    }
    if (userdata->m_ownsParent)
        delete userdata->m_parent;
    resetValueUserdata(userdata);
    return 0;
}

Property* visibleProperty(Property* property, const char* key, const Type* type, unsigned* access = nullptr)
{
    const unsigned flags = scriptAccess(property);
    if (flags & SCRIPT_ACCESS_HIDDEN)
        fail(format("Property '%s' of type '%s' is not available to scripts!", key, type->name()));
    if (access)
        *access = flags;
    return property;
}

// The property a key names on objects of the type, from the cache of the
// running __index; else null with the method pushed when the key names a
// method kept there, or nothing pushed.
Property* cachedIndexMember(lua_State* state, const Type* type, bool& pushedMethod)
{
    pushedMethod = false;
    switch (pushCachedMember(state, type, 2)) {
    case LUA_TUSERDATA:
        pushedMethod = true;
        return nullptr;
    case LUA_TLIGHTUSERDATA: {
        auto* property = static_cast<Property*>(lua_touserdata(state, -1));
        lua_pop(state, 1);
        return property;
    }
    default:
        lua_pop(state, 1);
        return nullptr;
    }
}

int valueIndexBody(lua_State* state)
{
    ValueUserdata* userdata = checkValue(state, 1);
    const char* key = luaL_checkstring(state, 2);
    const Value& value = userdata->m_value;
    const Type* type = value.effectiveType();
    bool pushedMethod = false;
    Property* property = cachedIndexMember(state, type, pushedMethod);
    if (pushedMethod)
        return 1;
    const bool cacheable = !property && cachesMembersOf(type);
    if (!property) {
        property = type->getProperty(value, key);
        if (property && cacheable) {
            lua_pushlightuserdata(state, property);
            cacheMember(state, type, 2);
        }
    }
    if (visibleProperty(property, key, type)) {
        if (const quarn::reflect::ContainerAnnotation* annotation = property->getContainerAnnotation())
            pushContainer(state, annotation, value);
        else
            pushValue(state, property->getValue(value), nullptr, false);
        return 1;
    }
    if (Method* method = type->getMethod(value, key)) {
        if (!cacheable)
            return pushValue(state, Value(static_cast<const Method*>(method)), &userdata->m_value, false);
        // One userdata per method and state, handed out for every access.
        pushValue(state, Value(static_cast<const Method*>(method)), nullptr, false);
        lua_pushvalue(state, -1);
        cacheMember(state, type, 2);
        return 1;
    }
    if (value.type() == typeOf<const Type*>()) {
        const Type* described = value.getPointer<const Type>();
        if (!described)
            fail(format("Static property '%s' not found in type '%s'!", key, "null"));
        const Value none;
        if (Property* property = visibleProperty(described->getProperty(none, key), key, described))
            return pushValue(state, property->getValue(none), nullptr, false);
        if (Method* method = described->getMethod(none, key))
            return pushValue(state, Value(static_cast<const Method*>(method)), &userdata->m_value, false);
        fail(format("Static property '%s' not found in type '%s'!", key, described->name()));
    }
    fail(format("Property '%s' not found in type '%s'!", key, type->name()));
}

// What the cache of __newindex keeps for a property: the setter it saw and
// the type that setter's parameter has, if it declares one.
struct SetterEntry
{
    Property* property;
    const quarn::reflect::PropertySetter* setter;
    const Type* parameter;
};

void fillSetterEntry(SetterEntry& entry)
{
    entry.setter = entry.property->setter();
    entry.parameter = nullptr;
    if (auto* setter = dynamic_cast<const quarn::reflect::MethodPropertySetter*>(entry.setter))
        if (!setter->parameters().empty())
            entry.parameter = setter->parameters()[0].type();
}

// The property the key names on objects of the type and its setter's
// parameter type, from the cache of the running __newindex or looked up and
// kept there; null when there is none.
Property* setterTarget(lua_State* state, const Value& object, const Type* type, const char* key,
                       const Type*& parameter)
{
    SetterEntry* entry = nullptr;
    if (pushCachedMember(state, type, 2) == LUA_TUSERDATA)
        entry = static_cast<SetterEntry*>(lua_touserdata(state, -1));
    lua_pop(state, 1);
    if (!entry) {
        Property* property = type->getProperty(object, key);
        if (!property || !cachesMembersOf(type)) {
            SetterEntry once{property, nullptr, nullptr};
            if (property)
                fillSetterEntry(once);
            parameter = once.parameter;
            return property;
        }
        entry = static_cast<SetterEntry*>(lua_newuserdata(state, sizeof(SetterEntry)));
        *entry = SetterEntry{property, nullptr, nullptr};
        fillSetterEntry(*entry);
        lua_pushvalue(state, -1);
        cacheMember(state, type, 2);
        lua_pop(state, 1); // the cache holds it now
    } else if (entry->setter != entry->property->setter()) {
        fillSetterEntry(*entry);
    }
    parameter = entry->parameter;
    return entry->property;
}

int valueNewIndexBody(lua_State* state)
{
    ValueUserdata* userdata = checkValue(state, 1);
    const char* key = luaL_checkstring(state, 2);
    luaL_checkany(state, 3);
    const Value& object = userdata->m_value;
    const Type* type = object.effectiveType();
    const Type* parameter = nullptr;
    Property* found = setterTarget(state, object, type, key, parameter);
    Value value = getValue(state, 3);
    unsigned access = 0;
    Property* property = visibleProperty(found, key, type, &access);
    if (!property)
        fail(format("Property '%s' not found in type '%s'!", key, type->name()));
    if (access & SCRIPT_ACCESS_PATHS)
        checkScriptPathArgument(value);
    if (!property->setter() || (access & SCRIPT_ACCESS_READ_ONLY))
        fail(format("Attempt to modify read-only property '%s' of type '%s'!", property->name(), type->name()));
    if (parameter)
        convertValue(parameter, value);
    property->setter()->set(object, value);
    return 0;
}

bool adaptsTo(const Type* target, const Value& argument)
{
    Value adapted = argument;
    try {
        convertValue(target, adapted);
    } catch (const std::exception&) {
        return false;
    }
    if (adapted.type()->accepts(target->identity()))
        return true;
    quarn::reflect::ValueCaster* caster =
        quarn::reflect::findCaster(target->identity(), adapted.type(), adapted.dynamicType());
    return caster && caster->canCast(adapted.type()->identity(), target->identity());
}

const quarn::reflect::Constructor* chooseConstructor(const Type* type, const Value* arguments, int count)
{
    if (const quarn::reflect::Constructor* found = type->findConstructor(arguments, count))
        return found;
    for (const quarn::reflect::Constructor* constructor : type->constructors()) {
        const auto& parameters = constructor->parameters();
        if (static_cast<int>(parameters.size()) != count)
            continue;
        bool fits = true;
        for (int i = 0; i < count && fits; ++i)
            fits = adaptsTo(parameters[i].type(), arguments[i]);
        if (fits)
            return constructor;
    }
    throw quarn::reflect::ConstructorNotFoundException(type->name());
}

int callMethod(lua_State* state, const Method* method, ArgumentList& arguments)
{
    const unsigned access = scriptAccess(method);
    if (access & SCRIPT_ACCESS_HIDDEN)
        fail(format("Method '%s' is not available to scripts!", method->toString()));
    Value* values = arguments.data();
    const std::size_t count = arguments.size();
    checkScriptPathArguments(method, values, count);
    static const Value none;
    std::size_t first = 0;
    if (!method->isStatic()) {
        if (count == 0)
            fail(format("No instance given for method '%s'! Please type ':' instead of '.'!", method->toString()));
        first = 1;
    }
    const Value& object = first ? values[0] : none;
    const auto& parameters = method->parameters();
    if (count - first != parameters.size())
        fail(format("Wrong number of arguments for method '%s'!", method->toString()));
    for (std::size_t i = 0; i < parameters.size(); ++i)
        convertValue(parameters[i].type(), values[first + i]);
    Value result;
    method->invoke(result, object, values + first, static_cast<int>(parameters.size()));
    return pushValue(state, result, nullptr, false);
}

int construct(lua_State* state, const Type* type, ArgumentList& list)
{
    Value* arguments = list.data();
    const int count = static_cast<int>(list.size());
    if (isHiddenFromScripts(type))
        fail(format("Type '%s' is not available to scripts!", type->name()));
    if (type->isAbstract())
        throw quarn::reflect::InstantiationOfAbstractTypeException(type->name());
    const quarn::reflect::Constructor* constructor = chooseConstructor(type, arguments, count);
    if (isHiddenMemberFromScripts(constructor))
        fail(format("Type '%s' is not available to scripts!", type->name()));
    checkScriptPathArguments(constructor, arguments, static_cast<std::size_t>(count));
    const auto& parameters = constructor->parameters();
    for (std::size_t i = 0; i < parameters.size(); ++i)
        convertValue(parameters[i].type(), arguments[i]);
    Value object;
    constructor->invoke(object, arguments, count);
    return pushValue(state, object, nullptr, true);
}

int valueCallBody(lua_State* state)
{
    ValueUserdata* userdata = checkValue(state, 1);
    const int top = lua_gettop(state);
    ArgumentList arguments(static_cast<std::size_t>(top - 1));
    for (int i = 2; i <= top; ++i)
        arguments.push(state, i);
    lua_settop(state, 1);
    const Value& callee = userdata->m_value;
    if (callee.type() == typeOf<const Method*>())
        return callMethod(state, callee.getPointer<const Method>(), arguments);
    if (callee.type() == typeOf<const Type*>())
        return construct(state, callee.getPointer<const Type>(), arguments);
    fail(format("Cannot call objects of type '%s'!", callee.type()->name()));
}

// The call guard also records where engine exceptions crossed into Lua and
// tells the script's parse-exception handler about them.
int valueCall(lua_State* state)
{
    char message[1024];
    message[0] = '\0';
    const bool deferred = deferMemoryErrors(state, true);
    try {
        const int results = valueCallBody(state);
        deferMemoryErrors(state, deferred);
        if (!takeDeferredMemoryError(state))
            return results;
        return raiseMemoryError(state);
    } catch (quarn::core::Exception& e) {
        e.setThrowLocation("valueCall", "luaexportvalue", __LINE__);
        QUARN_LOG(LOG_DEBUG) << e.getStackTraceString() << std::endl;
        reportScriptException(state, e);
        detail::copyMessage(message, sizeof(message), e.what());
    } catch (const LuaScriptError& e) {
        detail::copyMessage(message, sizeof(message), e.what());
    } catch (const std::exception& e) {
        reportScriptException(state, e);
        detail::copyMessage(message, sizeof(message), e.what());
    } catch (...) {
        detail::copyMessage(message, sizeof(message), "Unknown error in call handler!");
    }
    deferMemoryErrors(state, deferred);
    if (takeDeferredMemoryError(state))
        return raiseMemoryError(state);
    return raiseLuaError(state, message);
}

int valueEqualBody(lua_State* state)
{
    ValueUserdata* a = checkValue(state, 1);
    ValueUserdata* b = checkValue(state, 2);
    lua_pushboolean(state, a->m_value.equals(b->m_value));
    return 1;
}

int valueLessBody(lua_State* state)
{
    ValueUserdata* a = checkValue(state, 1);
    ValueUserdata* b = checkValue(state, 2);
    lua_pushboolean(state, a->m_value.compare(b->m_value) < 0);
    return 1;
}

int valueToStringBody(lua_State* state)
{
    ValueUserdata* userdata = checkValue(state, 1);
    const Value& value = userdata->m_value;
    std::string text;
    if (hasWriter(value)) {
        text = value.toString();
    } else {
        char address[32];
        std::snprintf(address, sizeof(address), "%p", static_cast<void*>(userdata));
        text = value.effectiveType()->toString() + ": " + address;
    }
    lua_pushlstring(state, text.data(), text.size());
    return 1;
}

int binaryOperator(lua_State* state, const char* name)
{
    ValueUserdata* left = checkValue(state, 1);
    const Value& object = left->m_value;
    Value right = getValue(state, 2);
    const Type* type = object.effectiveType();
    Method* method = type->getMethod(object, name);
    if (!method)
        fail(format("Type '%s' does not support %s!", type->toString(), name));
    if (!method->parameters().empty())
        convertValue(method->parameters()[0].type(), right);
    Value result;
    method->invoke(result, object, &right, 1);
    return pushValue(state, result, nullptr, false);
}

int valueAddBody(lua_State* state) { return binaryOperator(state, "operator+"); }
int valueSubBody(lua_State* state) { return binaryOperator(state, "operator-"); }
int valueMulBody(lua_State* state) { return binaryOperator(state, "operator*"); }
int valueDivBody(lua_State* state) { return binaryOperator(state, "operator/"); }

int valueNegateBody(lua_State* state)
{
    ValueUserdata* operand = checkValue(state, 1);
    const Value& object = operand->m_value;
    const Type* type = object.effectiveType();
    Method* method = type->getMethod(object, "operator-u");
    if (!method)
        fail(format("Type '%s' does not support unary operator '-'!", type->toString()));
    Value result;
    method->invoke(result, object, nullptr, 0);
    return pushValue(state, result, nullptr, false);
}

} // namespace

bool hasWriter(const Value& value)
{
    // The property listing every class falls back on is no writer of its own.
    return !value.empty() && value.getWriter() != &quarn::reflect::PropertyValueWriter::instance();
}

void newBindingMetatable(lua_State* state, const char* name)
{
    luaL_newmetatable(state, name);
    lua_pushlightuserdata(state, const_cast<char*>(name));
    lua_pushvalue(state, -2);
    lua_rawset(state, LUA_REGISTRYINDEX);
}

void pushBindingMetatable(lua_State* state, const char* name)
{
    lua_pushlightuserdata(state, const_cast<char*>(name));
    lua_rawget(state, LUA_REGISTRYINDEX);
    if (lua_isnil(state, -1)) {
        lua_pop(state, 1);
        luaL_getmetatable(state, name);
    }
}

ValueUserdata* newValueUserdata(lua_State* state, const char* metatable, const Value& value)
{
    void* block = lua_newuserdata(state, sizeof(ValueUserdata));
    auto* userdata = new (block) ValueUserdata{value};
    pushBindingMetatable(state, metatable);
    lua_setmetatable(state, -2);
    return userdata;
}

int pushValue(lua_State* state, const Value& value, const Value* parent, bool owned)
{
    const Type* type = value.effectiveType();
    if (value.empty() || value.isNullPointer()) {
        lua_pushnil(state);
    } else if (type == typeOf<std::string>()) {
        const std::string& text = value.getReference<const std::string>();
        lua_pushlstring(state, text.data(), text.size());
    } else if (type == typeOf<bool>()) {
        lua_pushboolean(state, value.getValue<bool>());
    } else if (type == typeOf<int>()) {
        lua_pushnumber(state, value.getValue<int>());
    } else if (type == typeOf<unsigned int>()) {
        lua_pushnumber(state, value.getValue<unsigned int>());
    } else if (type == typeOf<float>()) {
        lua_pushnumber(state, value.getValue<float>());
    } else if (type == typeOf<double>()) {
        lua_pushnumber(state, value.getValue<double>());
    } else if (type == typeOf<LuaTableWrapper>()) {
        pushWrapped(state, value.getReference<const LuaTableWrapper>());
    } else if (type == typeOf<LuaFunctionWrapper>()) {
        pushWrapped(state, value.getReference<const LuaFunctionWrapper>());
    } else if (const quarn::reflect::ContainerAnnotation* annotation = type->annotationSet().containerAnnotation()) {
        pushContainer(state, annotation, value);
        static_cast<ValueUserdata*>(lua_touserdata(state, -1))->m_owned = owned;
    } else {
        const Type* declared = value.type();
        const bool container = declared == typeOf<const quarn::reflect::ContainerAnnotation*>();
        const bool iterator = declared == typeOf<quarn::reflect::ElementIterator*>();
        const char* metatable = container ? CONTAINER_METATABLE : iterator ? ITERATOR_METATABLE : VALUE_METATABLE;
        ValueUserdata* userdata = newValueUserdata(state, metatable, value);
        if (container || iterator) {
            if (parent) {
                userdata->m_parent = new Value(*parent);
                userdata->m_ownsParent = true;
                setOwnerReference(userdata);
            }
        } else {
            userdata->m_parent = const_cast<Value*>(parent);
            if (quarn::core::RefCounted* counted = countedObject(value)) {
                counted->addReference();
                userdata->m_reference = counted;
            }
        }
        userdata->m_owned = owned;
    }
    return 1;
}

ValueUserdata* toValueUserdata(lua_State* state, int index)
{
    if (lua_type(state, index) != LUA_TUSERDATA || !lua_getmetatable(state, index))
        return nullptr;
    for (const char* name : {VALUE_METATABLE, CONTAINER_METATABLE, ITERATOR_METATABLE}) {
        pushBindingMetatable(state, name);
        const bool ours = lua_rawequal(state, -1, -2) != 0;
        lua_pop(state, 1);
        if (ours) {
            lua_pop(state, 1);
            return static_cast<ValueUserdata*>(lua_touserdata(state, index));
        }
    }
    lua_pop(state, 1);
    return nullptr;
}

ValueUserdata* toValueUserdata(lua_State* state, int index, const char* metatable)
{
    if (lua_type(state, index) != LUA_TUSERDATA || !lua_getmetatable(state, index))
        return nullptr;
    pushBindingMetatable(state, metatable);
    const bool ours = lua_rawequal(state, -1, -2) != 0;
    lua_pop(state, 2);
    return ours ? static_cast<ValueUserdata*>(lua_touserdata(state, index)) : nullptr;
}

Value getValue(lua_State* state, int index)
{
    if (index < 0 && index > LUA_REGISTRYINDEX)
        index = lua_gettop(state) + index + 1;
    switch (lua_type(state, index)) {
    case LUA_TNONE:
        throw quarn::core::Exception("Invalid Lua stack index! Did you forget to add a return statement?");
    case LUA_TBOOLEAN:
        return Value(lua_toboolean(state, index) != 0);
    case LUA_TNUMBER:
        return Value(static_cast<double>(lua_tonumber(state, index)));
    case LUA_TSTRING: {
        std::size_t length = 0;
        const char* text = lua_tolstring(state, index, &length);
        return Value(std::string(text, length));
    }
    case LUA_TTABLE:
        return Value(LuaTableWrapper(state, index));
    case LUA_TFUNCTION:
        return Value(LuaFunctionWrapper(state, index));
    case LUA_TUSERDATA:
        if (ValueUserdata* userdata = toValueUserdata(state, index))
            return userdata->m_value;
        return Value();
    default:
        return Value();
    }
}

unsigned toUnsignedPosition(double number)
{
    // 2^63: the first value a signed 64-bit integer cannot hold.
    constexpr double LIMIT = 9223372036854775808.0;
    const double whole = std::trunc(number);
    if (std::isnan(number) || whole < -LIMIT || whole >= LIMIT)
        fail("Number " + formatNumber(number) + " cannot be passed as unsigned int!");
    return static_cast<unsigned>(static_cast<unsigned long long>(static_cast<long long>(whole)));
}

void convertValue(const Type* target, Value& value)
{
    if (value.empty() || value.isNullPointer()) {
        if (target->identity().isSmartPointer()) {
            if (!target->referencedType())
                throw quarn::reflect::UnreflectedTypeException(target->name(), QUARN_SOURCE_POSITION);
            // An empty value reaches a reference-counting pointer parameter as a null pointer.
            value = Value();
        } else if (plainOf(target) == typeOf<bool>()) {
            value = Value(false);
        }
        return;
    }
    // A value that binds as it is needs nothing, registered or not (a Lua
    // function passed to a parameter taking the wrapper).
    if (value.type()->accepts(target->identity()))
        return;
    if (!target->isRegistered())
        throw quarn::reflect::UnreflectedTypeException(target->toString(), QUARN_SOURCE_POSITION);
    const Type* plain = plainOf(target);
    if (value.type() == typeOf<double>()) {
        const double number = value.getValue<double>();
        if (plain == typeOf<int>())
            value = Value(toInt(number));
        else if (plain == typeOf<unsigned int>())
            value = Value(toUnsignedPosition(number));
        else if (const quarn::reflect::EnumerationAnnotation* enumeration = plain->getEnumerationAnnotation())
            if (!enumeration->values().empty())
                value = enumerationValue(*enumeration, plain, number);
        return;
    }
    if (value.type() == typeOf<std::string>()) {
        const std::string& text = value.getReference<const std::string>();
        if (plain == typeOf<int>())
            value = Value(readInt(text));
        else if (plain == typeOf<unsigned int>())
            value = Value(static_cast<unsigned>(readInt(text)));
        else if (plain == typeOf<float>())
            value = Value(static_cast<float>(std::atof(text.c_str())));
        return;
    }
    // A class taken by reference is converted here; a reference-counting
    // pointer is filled by the call itself, and what no caster reaches is
    // left for the call to refuse.
    const Type* referenced = target->referencedType();
    if (target->identity().isReference() && referenced && !referenced->isAbstract() &&
        !referenced->identity().isSmartPointer() && target != typeOf<const Value&>()) {
        quarn::reflect::ValueCaster* caster =
            quarn::reflect::findCaster(target->identity(), value.type(), value.dynamicType());
        if (caster && caster->canCast(value.type()->identity(), target->identity()))
            value.convert(target->identity());
    }
}

void reportScriptException(lua_State* state, const std::exception& exception)
{
    auto* counted = static_cast<quarn::core::RefCounted*>(getRegistryObject(state, "_LS"));
    auto* script = dynamic_cast<LuaScript*>(counted);
    if (script && script->getParseExceptionHandler())
        script->getParseExceptionHandler()->notify(exception);
    else
        quarn::io::ParseExceptionHandler::instance().notify(exception);
}

void registerValueMetatable(lua_State* state)
{
    // Each metamethod holds the metatable, to know the binding's values by
    // it without a look-up by name.
    static const luaL_Reg entries[] = {
        {"__call", &valueCall},
        {"__eq", &guarded<valueEqualBody>},
        {"__lt", &guarded<valueLessBody>},
        {"__tostring", &guarded<valueToStringBody>},
        {"__add", &guarded<valueAddBody>},
        {"__sub", &guarded<valueSubBody>},
        {"__mul", &guarded<valueMulBody>},
        {"__div", &guarded<valueDivBody>},
        {"__unm", &guarded<valueNegateBody>},
    };
    newBindingMetatable(state, VALUE_METATABLE);
    for (const luaL_Reg& entry : entries) {
        lua_pushvalue(state, -1);
        lua_pushcclosure(state, entry.func, 1);
        lua_setfield(state, -2, entry.name);
    }
    // Reading and writing members also keep what names led to.
    pushMemberCacheClosure(state, &guarded<valueIndexBody>);
    lua_setfield(state, -2, "__index");
    pushMemberCacheClosure(state, &guarded<valueNewIndexBody>);
    lua_setfield(state, -2, "__newindex");
    setValueCollector(state);
    protectMetatable(state);
    lua_pop(state, 1);
}

void resetValueUserdata(ValueUserdata* userdata)
{
    // An empty record, not a destroyed one: whatever reaches the userdata
    // afterwards finds nothing to release twice.
    userdata->~ValueUserdata();
    new (userdata) ValueUserdata{};
}

void setValueCollector(lua_State* state)
{
    lua_pushvalue(state, -1);
    lua_pushcclosure(state, &collectValue, 1);
    lua_setfield(state, -2, "__gc");
}

} // namespace quarn::lua
