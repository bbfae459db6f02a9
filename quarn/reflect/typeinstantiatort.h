/*
 * Checks the argument count, wraps each argument for its parameter type and hands a new T to the
 * result as a pointer.
 */
#pragma once

#include <tuple>
#include <utility>

#include "quarn/reflect/argument.h"
#include "quarn/reflect/typeinstantiator.h"
#include "quarn/reflect/value.h"

namespace quarn::reflect {

// Creates a T on the heap from the arguments and answers it boxed by pointer.
template <class T, class... A>
class TypeInstantiatorT : public TypeInstantiator
{
public:
    Value& instantiate(Value& result, const Value* arguments, int count) const override
    {
        // Must come first: create reads one argument per parameter and never sees count.
        detail::checkArgumentCount(sizeof...(A), count);
        create(result, arguments, std::index_sequence_for<A...>());
        return result;
    }
    void getParameters(ParameterList& parameters) const override { detail::listParameters<A...>(parameters); }

private:
    template <std::size_t... I>
    static void create(Value& result, const Value* arguments, std::index_sequence<I...>)
    {
        // Keeps the argument holders alive until the constructor has returned; with no parameters
        // nothing reads the tuple.
        [[maybe_unused]] std::tuple<detail::Argument<A>...> held(arguments[I]...);
        result = Value(new T(std::get<I>(held).get()...));
    }
};

} // namespace quarn::reflect
