#pragma once

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

namespace quarn::test {

// A process as a desktop launcher or a service starts it without a window
// system: no display to reach and standard input no terminal, while it lives.
class NobodyToAsk
{
public:
    NobodyToAsk()
    {
        if (const char* display = std::getenv("DISPLAY"))
            m_display = display;
        unsetenv("DISPLAY");
        m_stdin = dup(STDIN_FILENO);
        // Through stdio: <fcntl.h> would bring macros (LOCK_READ) that clash
        // with engine names in unity builds.
        if (std::FILE* none = std::fopen("/dev/null", "r")) {
            dup2(fileno(none), STDIN_FILENO);
            std::fclose(none);
        }
    }
    ~NobodyToAsk()
    {
        dup2(m_stdin, STDIN_FILENO);
        close(m_stdin);
        if (m_display)
            setenv("DISPLAY", m_display->c_str(), 1);
    }
    NobodyToAsk(const NobodyToAsk&) = delete;
    NobodyToAsk& operator=(const NobodyToAsk&) = delete;

private:
    std::optional<std::string> m_display;
    int m_stdin = -1;
};

} // namespace quarn::test
