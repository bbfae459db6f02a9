/*
 * Compares the Cg runtime's version text with a required number and prints advice when it is too
 * old.
 */
#include "quarn/modules/cg/cgversionrequirement.h"

#include <cstdlib>
#include <ostream>

#include "quarn/modules/cg/cgruntime.h"

namespace quarn::cg {

// The runtime is asked once, here, and check works on the stored text. A null answer becomes an
// empty text, which check reads as version 0.
CgVersionRequirement::CgVersionRequirement(int version) : CgVersionRequirement(version, "")
{
    const char* text = cgGetString(CG_VERSION);
    m_versionText = text ? text : "";
}

CgVersionRequirement::CgVersionRequirement(int version, const std::string& versionText)
    : m_version(version), m_versionText(versionText)
{
}

bool CgVersionRequirement::check(std::ostream& out, int)
{
    // "3.1 (...)": the major and minor digits are all that count.
    const std::string number = m_versionText.substr(0, 3);
    // "3.1" becomes 310 and so meets a requirement of 220.
    if (static_cast<int>(std::atof(number.c_str()) * 100.0) >= m_version)
        return true;
    const float wanted = static_cast<float>(m_version) / 100.0f;
    out << "You are using Cg " << number << ".\n";
    if (isOptional())
        out << "It is recommended to upgrade to Cg " << wanted << " or newer!\n";
    else
        out << "Cg " << wanted << " or newer is required!\n";
    out << "You can download the newest version of the Cg Toolkit from its maker's download page.\n";
    // An optional requirement passes even when the version is too old; only the message remains.
    return isOptional();
}

} // namespace quarn::cg
