#pragma once

#include <string>

#include "quarn/framework/requirement.h"

namespace quarn::opengl {

// A usable OpenGL driver: version 1.2 or later and not the operating system's
// software fallback. Reads the capabilities of the open display.
class OpenGLDriverRequirement : public quarn::framework::Requirement
{
public:
    bool check(std::ostream& out, int language) override;
};

// One extension, named without the "GL_" prefix.
class OpenGLExtensionRequirement : public quarn::framework::Requirement
{
public:
    explicit OpenGLExtensionRequirement(const std::string& extension);

    bool check(std::ostream& out, int language) override;

    const std::string& getExtension() const { return m_extension; }

private:
    std::string m_extension;
};

// The vendor as the advice texts name it; "unknown" outside the table.
const char* getVendorDisplayName(int vendor);

} // namespace quarn::opengl
