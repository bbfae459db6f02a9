#include "quarn/framework/requirementlist.h"

#include "quarn/core/system/posix/posixplatform.h"

namespace quarn::framework {

void RequirementList::add(Requirement* requirement)
{
    if (requirement)
        m_requirements.emplace_back(requirement);
}

bool RequirementList::check(std::ostream& out)
{
    return check(out, quarn::posix::getUserLanguage());
}

bool RequirementList::check(std::ostream& out, int language)
{
    bool passed = true;
    for (const std::unique_ptr<Requirement>& requirement : m_requirements) {
        if (requirement->isSkipped())
            continue;
        // Every check runs, so that the advice of all of them is collected.
        if (!requirement->check(out, language) && !requirement->isOptional())
            passed = false;
    }
    return passed;
}

} // namespace quarn::framework
