#pragma once

#include <ostream>

namespace quarn::framework {

// Something the program needs before it starts, such as a capable graphics
// driver. A failing check writes advice for the user; an optional requirement
// that fails still lets the program go on, a skipped one is not checked.
class Requirement
{
public:
    virtual ~Requirement();

    // True when met; otherwise false after writing the advice in the language
    // (2 German, any other English).
    virtual bool check(std::ostream& out, int language) = 0;

    bool isSkipped() const { return m_skip; }
    void setSkipped(bool skip) { m_skip = skip; }
    bool isOptional() const { return m_optional; }
    void setOptional(bool optional) { m_optional = optional; }

private:
    bool m_skip = false;
    bool m_optional = false;
};

} // namespace quarn::framework
