#pragma once

namespace quarn::core {

// Runs function(argument) when the scope ends unless dismissed. The action
// never throws out of the destructor: its exceptions are swallowed.
template <class Function, class Argument> class ScopeGuard
{
public:
    ScopeGuard(Function function, Argument argument) : m_function(function), m_argument(argument) {}
    ScopeGuard(const ScopeGuard&) = delete;
    ScopeGuard& operator=(const ScopeGuard&) = delete;
    ~ScopeGuard()
    {
        if (m_dismissed)
            return;
        try {
            m_function(m_argument);
        } catch (...) {
        }
    }

    void dismiss() { m_dismissed = true; }

private:
    bool m_dismissed = false;
    Function m_function;
    Argument m_argument;
};

// Calls (object.*member)(argument) when the scope ends unless dismissed;
// exceptions of the call are swallowed.
template <class Object, class MemberFunction, class Argument> class ScopeGuard2
{
public:
    ScopeGuard2(Object& object, MemberFunction member, Argument argument)
        : m_object(object), m_member(member), m_argument(argument)
    {
    }
    ScopeGuard2(const ScopeGuard2&) = delete;
    ScopeGuard2& operator=(const ScopeGuard2&) = delete;
    ~ScopeGuard2()
    {
        if (m_dismissed)
            return;
        try {
            (m_object.*m_member)(m_argument);
        } catch (...) {
        }
    }

    void dismiss() { m_dismissed = true; }

private:
    bool m_dismissed = false;
    Object& m_object;
    MemberFunction m_member;
    Argument m_argument;
};

} // namespace quarn::core
