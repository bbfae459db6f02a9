#pragma once

#include <memory>
#include <utility>

#include "quarn/reflect/methodcaller.h"
#include "quarn/reflect/methodcallert.h"
#include "quarn/reflect/propertygetter.h"
#include "quarn/reflect/propertysetter.h"
#include "quarn/reflect/value.h"

namespace quarn::reflect {

// Reads a property through a getter function that takes no argument. The
// caller's class is known here, so a read costs one virtual call, not two.
template <class Caller>
class MethodPropertyGetter final : public PropertyGetter
{
public:
    explicit MethodPropertyGetter(Caller caller) : m_caller(std::move(caller)) {}

    Value& get(const Value& object, Value& result) const override
    {
        return m_caller.Caller::call(result, object, nullptr, 0);
    }
    Type* getType() const override { return m_caller.getReturnType(); }

private:
    Caller m_caller;
};

template <class F>
PropertyGetter* makeMethodPropertyGetter(F getter)
{
    if constexpr (detail::FunctionTraits<F>::isMember)
        return new MethodPropertyGetter<MethodCallerT<F>>(MethodCallerT<F>(getter));
    else
        return new MethodPropertyGetter<StaticMethodCallerT<F>>(StaticMethodCallerT<F>(getter));
}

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
