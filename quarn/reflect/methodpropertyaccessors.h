#pragma once

#include <memory>

#include "quarn/reflect/methodcaller.h"
#include "quarn/reflect/propertygetter.h"
#include "quarn/reflect/propertysetter.h"
#include "quarn/reflect/value.h"

namespace quarn::reflect {

// Reads a property through a getter function that takes no argument.
class MethodPropertyGetter : public PropertyGetter
{
public:
    explicit MethodPropertyGetter(MethodCaller* caller) : m_caller(caller) {}

    Value& get(const Value& object, Value& result) const override
    {
        return m_caller->call(result, object, nullptr, 0);
    }
    Type* getType() const override { return m_caller->getReturnType(); }

private:
    std::unique_ptr<MethodCaller> m_caller;
};

// Writes a property through a setter function that takes one argument; its result is dropped.
class MethodPropertySetter : public PropertySetter
{
public:
    explicit MethodPropertySetter(MethodCaller* caller) : m_caller(caller) { caller->getParameters(m_parameters); }

    void set(const Value& object, const Value& value) const override
    {
        Value ignored;
        m_caller->call(ignored, object, &value, 1);
    }
    const ParameterList& parameters() const { return m_parameters; }

private:
    std::unique_ptr<MethodCaller> m_caller;
    ParameterList m_parameters;
};

// Answers a copy of one value whatever the object.
class ConstantPropertyGetter : public PropertyGetter
{
public:
    explicit ConstantPropertyGetter(Value value) : m_value(std::move(value)) {}

    Value& get(const Value&, Value& result) const override
    {
        result = m_value;
        return result;
    }
    Type* getType() const override { return m_value.type(); }

private:
    Value m_value;
};

} // namespace quarn::reflect
