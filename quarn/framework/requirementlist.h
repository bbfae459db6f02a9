#pragma once

#include <memory>
#include <ostream>
#include <vector>

#include "quarn/framework/requirement.h"

namespace quarn::framework {

// The start-up requirements of the graphics system, checked together so that
// the user reads every piece of advice at once. The list owns them; a copy
// of a list is empty.
class RequirementList
{
public:
    RequirementList() = default;
    RequirementList(const RequirementList&) {}
    RequirementList& operator=(const RequirementList&) { return *this; }

    // Takes ownership; null is ignored.
    void add(Requirement* requirement);
    // Checks every requirement that is not skipped, in the order added, each
    // in the user's language; false when a required one failed.
    bool check(std::ostream& out);
    bool check(std::ostream& out, int language);

    std::size_t size() const { return m_requirements.size(); }

private:
    std::vector<std::unique_ptr<Requirement>> m_requirements;
};

} // namespace quarn::framework
