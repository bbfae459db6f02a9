/*
 * Runs the collected requirements in order and reduces their answers to one verdict, with advice
 * in the user's language.
 */
#include "quarn/framework/requirementlist.h"

#include "quarn/core/system/posix/posixplatform.h"

namespace quarn::framework {

void RequirementList::add(Requirement* requirement)
{
    if (requirement)
        m_requirements.emplace_back(requirement);
}

bool RequirementList::check(std::ostream& messages) const
{
    const int language = quarn::posix::getUserLanguage();
    bool result = true;
    for (const auto& requirement : m_requirements) {
        if (requirement->isSkipped())
            continue;
        // check() stands first in the condition, so an optional requirement still runs and writes
        // its advice without clearing the result.
        if (!requirement->check(messages, language) && !requirement->isOptional())
            result = false;
    }
    return result;
}

} // namespace quarn::framework
