#pragma once

#include <cstdint>

#include "quarn/framework/requirement.h"

namespace quarn::cg {

// Start-up check that the Cg runtime is at least the given version, in
// hundredths (220 means 2.2). An optional requirement only recommends.
class CgVersionRequirement : public quarn::framework::Requirement
{
public:
    explicit CgVersionRequirement(std::int32_t requiredVersion) : m_requiredVersion(requiredVersion) {}

    bool check(std::ostream& out, int language) override;

    std::int32_t getRequiredVersion() const { return m_requiredVersion; }

    // The first three characters of a version text ("2.3") in hundredths,
    // rounded; 0 when they are no number.
    static std::int32_t parseVersion(const char* text);

protected:
    // The runtime's version text.
    virtual const char* versionText() const;

private:
    std::int32_t m_requiredVersion;
};

} // namespace quarn::cg
