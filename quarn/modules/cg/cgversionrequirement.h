#pragma once

#include <string>

#include "quarn/framework/requirement.h"

namespace quarn::cg {

// The Cg runtime is at least a version, given in hundredths (220 is 2.2).
// An optional requirement only advises an upgrade.
class CgVersionRequirement : public quarn::framework::Requirement
{
public:
    explicit CgVersionRequirement(int version);
    // The runtime's version text is read from the given one instead; for tests.
    CgVersionRequirement(int version, const std::string& versionText);

    bool check(std::ostream& out, int language) override;

    int getVersion() const { return m_version; }

private:
    int m_version;
    std::string m_versionText;
};

} // namespace quarn::cg
