/*
 * Changes the process environment and keeps each variable's earlier state in a map, from which the
 * destructor restores it.
 */
#pragma once

#include <cstdlib>
#include <map>
#include <optional>
#include <string>

namespace quarn::testing {

// Sets and unsets environment variables for one test and puts every touched
// variable back as it was afterwards.
class ScopedEnvironment
{
public:
    ScopedEnvironment() = default;
    // A copy would restore the same variables a second time, at a later moment.
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;
    ~ScopedEnvironment()
    {
        for (const auto& [name, value] : m_saved) {
            if (value)
                setenv(name.c_str(), value->c_str(), 1);
            else
                unsetenv(name.c_str());
        }
    }

    void set(const std::string& name, const std::optional<std::string>& value)
    {
        // Only the first change saves the old state; a second one would save the test's own value.
        // nullopt records "was not set", as distinct from empty.
        if (!m_saved.count(name)) {
            const char* old = std::getenv(name.c_str());
            m_saved[name] = old ? std::optional<std::string>(old) : std::nullopt;
        }
        if (value)
            setenv(name.c_str(), value->c_str(), 1);
        else
            unsetenv(name.c_str());
    }

private:
    std::map<std::string, std::optional<std::string>> m_saved;
};

} // namespace quarn::testing
