/*
 * Splits a function pointer type into its return type, object type and argument tuple by partial
 * specialization, at compile time. The primary template is only declared, so a type that fits none
 * of the forms fails to compile.
 */
#pragma once

#include <tuple>

namespace quarn::reflect::detail {

// What generic callers need to know about a bound function.
template <class F>
struct FunctionTraits;

template <class R, class... A>
struct FunctionTraits<R (*)(A...)>
{
    static constexpr bool isMember = false;
    using Return = R;
    using Object = void;
    using Arguments = std::tuple<A...>;
};

// Since C++17 noexcept is part of the function type, so without this form a noexcept function
// would match nothing.
template <class R, class... A>
struct FunctionTraits<R (*)(A...) noexcept> : FunctionTraits<R (*)(A...)>
{
};

template <class R, class C, class... A>
struct FunctionTraits<R (C::*)(A...)>
{
    static constexpr bool isMember = true;
    using Return = R;
    using Object = C;
    using Arguments = std::tuple<A...>;
};

// The const moves to Object, so a caller built on it asks for a pointer to const.
template <class R, class C, class... A>
struct FunctionTraits<R (C::*)(A...) const>
{
    static constexpr bool isMember = true;
    using Return = R;
    using Object = const C;
    using Arguments = std::tuple<A...>;
};

template <class R, class C, class... A>
struct FunctionTraits<R (C::*)(A...) noexcept> : FunctionTraits<R (C::*)(A...)>
{
};

template <class R, class C, class... A>
struct FunctionTraits<R (C::*)(A...) const noexcept> : FunctionTraits<R (C::*)(A...) const>
{
};

} // namespace quarn::reflect::detail
