#pragma once

#include <string>

namespace quarn::render {

// Passes whose effect exists only when drawn directly say so the first time
// they are compiled into a command list, where they only switch targets and
// clear: a script that compiles them then sees why nothing appears.
class ImmediateOnlyNotice
{
public:
    void logOnce(const std::string& passName);
    bool wasLogged() const { return m_logged; }

private:
    bool m_logged = false;
};

} // namespace quarn::render
