#pragma once

#include <cstdint>

namespace quarn::core {

// A call put off to the end of a scope (or made earlier by hand), e.g. to
// restore a setting on every way out. Exceptions from the call are swallowed
// because it usually runs from a destructor.
class LazyCall
{
public:
    using Function = void (*)(std::uintptr_t);

    LazyCall(Function function, std::uintptr_t argument) : m_function(function), m_argument(argument) {}
    LazyCall(const LazyCall&) = delete;
    LazyCall& operator=(const LazyCall&) = delete;
    ~LazyCall() { call(); }

    void dismiss() { m_dismissed = true; }
    void operator()() { call(); }

    void call()
    {
        if (m_dismissed || !m_function)
            return;
        try {
            m_function(m_argument);
        } catch (...) {
        }
    }

private:
    bool m_dismissed = false;
    Function m_function;
    std::uintptr_t m_argument;
};

} // namespace quarn::core
