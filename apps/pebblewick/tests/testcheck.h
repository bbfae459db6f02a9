#pragma once

// The two checks a self test reports its failures with, used in a test's
// run, whose result parameter is named testResult. Both evaluate their
// expressions inside a guard: an exception becomes a failure of its own and
// the test goes on; a check that fails on its values ends the test's run.

#include <concepts>
#include <exception>
#include <sstream>
#include <string>
#include <string_view>

#include "apps/pebblewick/tests/testresult.h"

namespace quarn::unittest {

enum CheckOutcome { CHECK_PASSED, CHECK_FAILED, CHECK_RAISED };

namespace detail {

template <class T>
concept TextLike = std::convertible_to<const T&, std::string_view>;

template <class T> std::string textOf(const T& value)
{
    if constexpr (TextLike<T>) {
        return std::string(std::string_view(value));
    } else {
        std::ostringstream out;
        out << value;
        return out.str();
    }
}

template <class A, class B> bool sameValue(const A& expected, const B& actual)
{
    // Texts compare by their characters, a literal with a string too.
    if constexpr (TextLike<A> && TextLike<B>)
        return std::string_view(expected) == std::string_view(actual);
    else
        return expected == actual;
}

// The value's text, after its source text and " = " when the two differ.
inline std::string described(const std::string& source, const std::string& text)
{
    return source == text ? text : source + " = " + text;
}

void addCheckFailure(TestResult& result, const std::string& testName, const std::string& message,
                     const char* file, int line);

template <class Check>
CheckOutcome guardCheck(TestResult& result, const std::string& testName, const char* file, int line, Check check)
{
    try {
        return check();
    } catch (const std::exception& exception) {
        addCheckFailure(result, testName, "Unhandled exception (" + std::string(exception.what()) + ")", file, line);
    } catch (...) {
        addCheckFailure(result, testName, "Unhandled exception", file, line);
    }
    return CHECK_RAISED;
}

} // namespace detail

} // namespace quarn::unittest

// In a test's run: fails with the condition's source text when it is false.
#define QUARN_CHECK(condition)                                                                                   \
    do {                                                                                                         \
        if (::quarn::unittest::detail::guardCheck(testResult, getName(), __FILE__, __LINE__, [&] {                   \
                if (condition)                                                                                   \
                    return ::quarn::unittest::CHECK_PASSED;                                                      \
                ::quarn::unittest::detail::addCheckFailure(testResult, getName(), #condition, __FILE__, __LINE__);   \
                return ::quarn::unittest::CHECK_FAILED;                                                          \
            }) == ::quarn::unittest::CHECK_FAILED)                                                               \
            return;                                                                                              \
    } while (false)

// In a test's run: fails with "Expected: ... but was: ..." when the values
// differ.
#define QUARN_CHECK_EQUAL(expected, actual)                                                                      \
    do {                                                                                                         \
        if (::quarn::unittest::detail::guardCheck(testResult, getName(), __FILE__, __LINE__, [&] {                   \
                const auto& quarnExpected = (expected);                                                          \
                const auto& quarnActual = (actual);                                                              \
                if (::quarn::unittest::detail::sameValue(quarnExpected, quarnActual))                            \
                    return ::quarn::unittest::CHECK_PASSED;                                                      \
                ::quarn::unittest::detail::addCheckFailure(                                                      \
                    testResult, getName(),                                                                           \
                    "Expected: " +                                                                               \
                        ::quarn::unittest::detail::described(#expected,                                          \
                                                             ::quarn::unittest::detail::textOf(quarnExpected)) + \
                        " but was: " +                                                                           \
                        ::quarn::unittest::detail::described(#actual,                                            \
                                                             ::quarn::unittest::detail::textOf(quarnActual)),    \
                    __FILE__, __LINE__);                                                                         \
                return ::quarn::unittest::CHECK_FAILED;                                                          \
            }) == ::quarn::unittest::CHECK_FAILED)                                                               \
            return;                                                                                              \
    } while (false)
