#pragma once

#include <memory>
#include <ostream>
#include <vector>

#include "quarn/framework/requirement.h"

namespace quarn::framework {

// The requirements checked before the program starts, in the order added.
// The list owns them; a copy of a list starts empty.
class RequirementList
{
public:
    RequirementList() = default;
    RequirementList(const RequirementList&) {}
    RequirementList& operator=(const RequirementList&) { return *this; }

    // Takes ownership; null is ignored.
    void add(Requirement* requirement);
    // Runs every check that is not skipped, also after a failure, so the
    // stream collects every message. Fails when a required check fails.
    bool check(std::ostream& messages) const;
    std::size_t size() const { return m_requirements.size(); }

private:
    std::vector<std::unique_ptr<Requirement>> m_requirements;
};

} // namespace quarn::framework
