#pragma once

#include <sstream>
#include <string>
#include <vector>

namespace quarn::pebblewick {

// The calls an object received, as "name(arg, arg)" texts, for classes whose
// callers are built before their own work is: the callers can be tested
// against what they asked for.
class RecordedCalls
{
public:
    template <typename... Args>
    void record(const char* name, const Args&... args)
    {
        std::ostringstream text;
        text << name << '(';
        const char* separator = "";
        ((text << separator << args, separator = ", "), ...);
        (void)separator;
        text << ')';
        m_calls.push_back(text.str());
    }

    const std::vector<std::string>& calls() const { return m_calls; }
    const std::string& last() const
    {
        static const std::string none;
        return m_calls.empty() ? none : m_calls.back();
    }
    void clearCalls() { m_calls.clear(); }

private:
    std::vector<std::string> m_calls;
};

// The calls received by free functions whose work has not landed yet.
inline RecordedCalls& recordedFunctionCalls()
{
    static RecordedCalls calls;
    return calls;
}

} // namespace quarn::pebblewick
