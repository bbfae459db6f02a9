/*
 * Hand-written callers that let getValue and registerValue of the global property map work on
 * untyped values. Both check the argument count, take the map from the object value through
 * mapOf(), read the key as a string and then call the map. The return type and parameters are
 * spelled out by hand and must be kept in step with call().
 */
#pragma once

#include <string>

#include "quarn/framework/globalpropertymap.h"
#include "quarn/reflect/argument.h"
#include "quarn/reflect/methodcaller.h"
#include "quarn/reflect/typeof.h"
#include "quarn/reflect/value.h"

namespace quarn::frameworkreflectors {

// The global map stores whatever a script hands it: the value argument is
// taken as it comes, never converted to a parameter type, and a stored value
// returns with its own type.

namespace detail {
inline quarn::framework::GlobalPropertyMap& mapOf(const quarn::reflect::Value& object)
{
    auto* target = object.getPointer<quarn::framework::GlobalPropertyMap>();
    // An object value that holds no map yields null; throwing here keeps the callers from
    // dereferencing it, and the exception is given the object's own type.
    if (!target)
        quarn::reflect::detail::throwTypedNullPointerException(object.type());
    return *target;
}
} // namespace detail

class GlobalPropertyMapGetValueCaller : public quarn::reflect::MethodCaller
{
public:
    quarn::reflect::Value& call(quarn::reflect::Value& result, const quarn::reflect::Value& object,
                                const quarn::reflect::Value* arguments, int count) const override
    {
        // The array is a bare pointer with no length, so the count has to be checked before
        // arguments[0] is read.
        quarn::reflect::detail::checkArgumentCount(1, count);
        result = detail::mapOf(object).getValue(arguments[0].getValue<std::string>());
        return result;
    }
    // The result type depends on what is stored under the key, so Value itself is reported.
    quarn::reflect::Type* getReturnType() const override { return quarn::reflect::typeOf<quarn::reflect::Value>(); }
    void getParameters(quarn::reflect::ParameterList& parameters) const override
    {
        quarn::reflect::detail::listParameters<std::string>(parameters);
    }
};

class GlobalPropertyMapRegisterValueCaller : public quarn::reflect::MethodCaller
{
public:
    quarn::reflect::Value& call(quarn::reflect::Value& result, const quarn::reflect::Value& object,
                                const quarn::reflect::Value* arguments, int count) const override
    {
        quarn::reflect::detail::checkArgumentCount(2, count);
        detail::mapOf(object).registerValue(arguments[0].getValue<std::string>(), arguments[1]);
        // Overwrites whatever the caller's result held before, to match the void return type.
        // Coming last, it leaves result untouched if registerValue() throws.
        result = quarn::reflect::Value();
        return result;
    }
    quarn::reflect::Type* getReturnType() const override { return quarn::reflect::typeOf<void>(); }
    void getParameters(quarn::reflect::ParameterList& parameters) const override
    {
        quarn::reflect::detail::listParameters<std::string, quarn::reflect::Value>(parameters);
    }
};

} // namespace quarn::frameworkreflectors
