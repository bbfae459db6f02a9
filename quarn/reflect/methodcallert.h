/*
 * Turns a function pointer into a MethodCaller that takes its object and arguments as values. The
 * traits supply the argument tuple, whose types are unpacked into a parameter pack; an index
 * sequence then pairs each type with the value at its position. A call checks the count, converts
 * the arguments, runs the function and stores its result. Member and free functions differ only in
 * needing a target object.
 */
#pragma once

#include <tuple>
#include <type_traits>
#include <utility>

#include "quarn/reflect/argument.h"
#include "quarn/reflect/functiontraits.h"
#include "quarn/reflect/methodcaller.h"
#include "quarn/reflect/value.h"

namespace quarn::reflect {

// The defaulted second parameter lets users name F alone, while the specialization below recovers
// A... from the tuple.
template <class F, class Arguments = typename detail::FunctionTraits<F>::Arguments>
class MethodCallerT;

// Calls a member function on the object of the value (through a pointer to
// const for const member functions; virtual functions dispatch virtually).
template <class F, class... A>
class MethodCallerT<F, std::tuple<A...>> : public MethodCaller
{
    using Traits = detail::FunctionTraits<F>;
    using Object = typename Traits::Object;
    using Return = typename Traits::Return;

public:
    explicit MethodCallerT(F function) : m_function(function) {}

    Value& call(Value& result, const Value& object, const Value* arguments, int count) const override
    {
        // Must come first: callWith indexes the array by the function's own parameter count, so
        // two parameters with one value given would read past its end.
        detail::checkArgumentCount(sizeof...(A), count);
        // Object is const for const member functions, so those ask for a pointer to const.
        Object* target = object.getPointer<Object>();
        if (!target)
            detail::throwTypedNullPointerException(object.type());
        callWith(result, target, arguments, std::index_sequence_for<A...>());
        return result;
    }
    Type* getReturnType() const override { return typeOf<Return>(); }
    void getParameters(ParameterList& parameters) const override { detail::listParameters<A...>(parameters); }

private:
    template <std::size_t... I>
    void callWith(Value& result, Object* target, const Value* arguments, std::index_sequence<I...>) const
    {
        // The converted arguments live in this tuple until the call has returned, so references
        // handed to the function stay valid meanwhile. With no parameters the tuple is empty and
        // unused, hence the attribute.
        [[maybe_unused]] std::tuple<detail::Argument<A>...> held(arguments[I]...);
        if constexpr (std::is_void_v<Return>) {
            (target->*m_function)(std::get<I>(held).get()...);
            // Replaces whatever an earlier call left in result.
            result = Value();
        } else {
            detail::assignResult<Return>(result, (target->*m_function)(std::get<I>(held).get()...));
        }
    }

    F m_function;
};

// Calls a free or static function; the object value is not used.
template <class F, class Arguments = typename detail::FunctionTraits<F>::Arguments>
class StaticMethodCallerT;

template <class F, class... A>
class StaticMethodCallerT<F, std::tuple<A...>> : public MethodCaller
{
    using Return = typename detail::FunctionTraits<F>::Return;

public:
    explicit StaticMethodCallerT(F function) : m_function(function) {}

    Value& call(Value& result, const Value&, const Value* arguments, int count) const override
    {
        detail::checkArgumentCount(sizeof...(A), count);
        // For two parameters this passes the indices 0 and 1, pairing them with arguments[0] and
        // arguments[1].
        callWith(result, arguments, std::index_sequence_for<A...>());
        return result;
    }
    Type* getReturnType() const override { return typeOf<Return>(); }
    void getParameters(ParameterList& parameters) const override { detail::listParameters<A...>(parameters); }

private:
    template <std::size_t... I>
    void callWith(Value& result, const Value* arguments, std::index_sequence<I...>) const
    {
        [[maybe_unused]] std::tuple<detail::Argument<A>...> held(arguments[I]...);
        if constexpr (std::is_void_v<Return>) {
            m_function(std::get<I>(held).get()...);
            result = Value();
        } else {
            // Return is named explicitly because deduction from the call expression would lose
            // whether the function returns a reference.
            detail::assignResult<Return>(result, m_function(std::get<I>(held).get()...));
        }
    }

    F m_function;
};

// The caller family that fits the function: member or free.
template <class F>
MethodCaller* makeMethodCaller(F function)
{
    // The choice must be made at compile time: the member caller's ->* would not compile for a
    // free function. The new caller belongs to whoever receives it, as Method does.
    if constexpr (detail::FunctionTraits<F>::isMember)
        return new MethodCallerT<F>(function);
    else
        return new StaticMethodCallerT<F>(function);
}

} // namespace quarn::reflect
