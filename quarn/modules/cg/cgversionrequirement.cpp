#include "quarn/modules/cg/cgversionrequirement.h"

#include <cmath>
#include <algorithm>
#include <cstdlib>
#include <ostream>
#include <string>

#include "quarn/modules/cg/cgruntime.h"

namespace quarn::cg {

namespace {

const char* const TOOLKIT_ADDRESS = "https://developer.nvidia.com/cg-toolkit";

} // namespace

std::int32_t CgVersionRequirement::parseVersion(const char* text)
{
    if (!text)
        return 0;
    const std::string head(text, std::min<std::size_t>(3, std::char_traits<char>::length(text)));
    // Rounded, not cut: 2.3 in binary is a little below 2.3.
    return static_cast<std::int32_t>(std::lround(std::atof(head.c_str()) * 100.0));
}

const char* CgVersionRequirement::versionText() const { return cgGetString(CG_VERSION); }

bool CgVersionRequirement::check(std::ostream& out, int)
{
    const char* text = versionText();
    if (parseVersion(text) >= m_requiredVersion)
        return true;
    const std::string head = text ? std::string(text, std::min<std::size_t>(3, std::char_traits<char>::length(text)))
                                  : std::string("?");
    out << "You are using Cg " << head << "." << std::endl;
    const float required = static_cast<float>(m_requiredVersion) / 100.0f;
    if (isOptional())
        out << "It is recommended to upgrade to Cg " << required << " or newer!" << std::endl;
    else
        out << "Cg " << required << " or newer is required!" << std::endl;
    out << "You can download the newest version of the Cg Toolkit from " << TOOLKIT_ADDRESS << std::endl;
    return isOptional();
}

} // namespace quarn::cg
