/*
 * Shows a visitor the operation, then the term, even when null.
 */
#include "quarn/ai/fuzzy/rule.h"

namespace quarn::ai::fuzzy {

int Rule::accept(FuzzyVisitor& visitor)
{
    visitor.visit(m_operation.get());
    visitor.visit(m_term.get());
    return visitor.result();
}

} // namespace quarn::ai::fuzzy
