#pragma once

#include <optional>
#include <string>
#include <type_traits>

#include "quarn/core/exception.h"
#include "quarn/reflect/parameter.h"
#include "quarn/reflect/typeof.h"
#include "quarn/reflect/value.h"

namespace quarn::reflect::detail {

// Takes one argument value in the form of the parameter P.
template <class P>
class Argument
{
public:
    explicit Argument(const Value& value) : m_value(value.getValue<std::remove_cv_t<P>>()) {}
    std::remove_cv_t<P>&& get() { return std::move(m_value); }

private:
    std::remove_cv_t<P> m_value;
};

template <class U>
class Argument<U*>
{
public:
    explicit Argument(const Value& value) : m_pointer(value.getPointer<U>()) {}
    U* get() const { return m_pointer; }

private:
    U* m_pointer;
};

template <class U>
class Argument<U&>
{
public:
    explicit Argument(const Value& value) : m_object(value.getReference<U>()) {}
    U& get() const { return m_object; }

private:
    U& m_object;
};

// The object itself when the value holds a U in any form; otherwise a
// converted copy, so that a const reference takes what a copy would take.
// An abstract or uncopyable U (a render state passed to merge) is only ever
// taken as the object itself.
template <class U>
class Argument<const U&>
{
    static constexpr bool COPYABLE = std::is_copy_constructible_v<U> && !std::is_abstract_v<U>;
    struct NoCopy
    {
    };

public:
    explicit Argument(const Value& value)
    {
        if constexpr (COPYABLE) {
            const U* object = nullptr;
            if (findDirect<const U>(value.storage(), object) && object) {
                m_object = object;
            } else {
                m_copy.emplace(value.getValue<U>());
                m_object = &*m_copy;
            }
        } else {
            m_object = &value.getReference<const U>();
        }
    }
    const U& get() const { return *m_object; }

private:
    const U* m_object = nullptr;
    [[no_unique_address]] std::conditional_t<COPYABLE, std::optional<U>, NoCopy> m_copy;
};

template <>
class Argument<const Value&>
{
public:
    explicit Argument(const Value& value) : m_value(value) {}
    const Value& get() const { return m_value; }

private:
    const Value& m_value;
};

template <>
class Argument<Value>
{
public:
    explicit Argument(const Value& value) : m_value(value) {}
    Value get() const { return m_value; }

private:
    const Value& m_value;
};

[[noreturn, gnu::cold, gnu::noinline]] inline void throwArgumentCount(int expected, int count)
{
    throw quarn::core::Exception("Expected " + std::to_string(expected) + " arguments but got " +
                                 std::to_string(count) + "!");
}

// Kept apart from the message so that every reflected call inlines the test.
inline void checkArgumentCount(int expected, int count)
{
    // Fewer values than parameters would read past the caller's array.
    if (count < expected) [[unlikely]]
        throwArgumentCount(expected, count);
}

template <class... A>
void listParameters(ParameterList& parameters)
{
    (parameters.emplace_back(typeOf<A>()), ...);
}

// Boxes what a call returned, by its declared form R.
template <class R>
void assignResult(Value& result, R&& returned)
{
    if constexpr (std::is_same_v<std::remove_cvref_t<R>, Value>)
        result = std::forward<R>(returned);
    else if constexpr (std::is_lvalue_reference_v<R>)
        result = Value::fromReference(returned);
    else
        result.emplace(std::forward<R>(returned));
}

} // namespace quarn::reflect::detail
