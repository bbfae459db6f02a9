/*
 * Lets a free function stand in for a member method in reflection. objectFunction deduces the
 * types from the function pointer and creates the caller; call then checks the argument count and
 * the object, converts the arguments, runs the function and stores its result.
 */
#pragma once

#include <tuple>
#include <type_traits>
#include <utility>

#include "quarn/reflect/argument.h"
#include "quarn/reflect/methodcaller.h"
#include "quarn/reflect/typeof.h"
#include "quarn/reflect/value.h"

namespace quarn::reflectreflectors {

// Calls a free function whose first parameter is the object, as a member
// method. It adapts members that the reflected classes take as string views
// or overload, which the member-function caller cannot bind directly.
template <class Object, class R, class... A> class ObjectFunctionCaller : public quarn::reflect::MethodCaller
{
public:
    using Function = R (*)(Object&, A...);

    explicit ObjectFunctionCaller(Function function) : m_function(function) {}

    quarn::reflect::Value& call(quarn::reflect::Value& result, const quarn::reflect::Value& object,
                                const quarn::reflect::Value* arguments, int count) const override
    {
        // The object is not counted: a function taking (Object&, int, float) expects a count of 2.
        quarn::reflect::detail::checkArgumentCount(sizeof...(A), count);
        Object* target = object.getPointer<Object>();
        // The function takes a reference, so a null object has to be stopped before the
        // dereference below.
        if (!target)
            quarn::reflect::detail::throwTypedNullPointerException(object.type());
        callWith(result, *target, arguments, std::index_sequence_for<A...>());
        return result;
    }

    quarn::reflect::Type* getReturnType() const override { return quarn::reflect::typeOf<R>(); }
    void getParameters(quarn::reflect::ParameterList& parameters) const override
    {
        quarn::reflect::detail::listParameters<A...>(parameters);
    }

private:
    template <std::size_t... I>
    void callWith(quarn::reflect::Value& result, Object& target, const quarn::reflect::Value* arguments,
                  std::index_sequence<I...>) const
    {
        // The converted arguments live in this tuple until the function has returned, so a string
        // view or reference into them stays valid during the call. Without parameters the tuple is
        // empty and goes unused.
        [[maybe_unused]] std::tuple<quarn::reflect::detail::Argument<A>...> held(arguments[I]...);
        if constexpr (std::is_void_v<R>) {
            m_function(target, std::get<I>(held).get()...);
            // A void function clears the result, so no earlier value is left in it.
            result = quarn::reflect::Value();
        } else {
            quarn::reflect::detail::assignResult<R>(result, m_function(target, std::get<I>(held).get()...));
        }
    }

    // Called without a check, so it must not be null.
    Function m_function;
};

template <class Object, class R, class... A>
quarn::reflect::MethodCaller* objectFunction(R (*function)(Object&, A...))
{
    return new ObjectFunctionCaller<Object, R, A...>(function);
}

} // namespace quarn::reflectreflectors
