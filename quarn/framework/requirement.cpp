/*
 * Defines the virtual destructor through which RequirementList's unique_ptr deletes derived
 * requirements.
 */
#include "quarn/framework/requirement.h"

namespace quarn::framework {

Requirement::~Requirement() = default;

} // namespace quarn::framework
