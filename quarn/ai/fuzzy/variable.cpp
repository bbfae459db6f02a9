/*
 * Keeps a variable's shared terms in the order they were added and offers them to a visitor, whose
 * own result becomes the answer.
 */
#include "quarn/ai/fuzzy/variable.h"

#include <algorithm>

namespace quarn::ai::fuzzy {

void Variable::addTerm(Term* term)
{
    if (!term)
        return;
    term->setVariable(this);
    m_terms.emplace_back(term);
}

// Drops the first matching entry only; a term listed twice stays once, and an unlisted one changes
// nothing.
void Variable::removeTerm(Term* term)
{
    auto it = std::find_if(m_terms.begin(), m_terms.end(),
                           [&](const TermPtr& entry) { return entry.get() == term; });
    if (it != m_terms.end())
        m_terms.erase(it);
}

int Variable::accept(FuzzyVisitor& visitor)
{
    for (const TermPtr& term : m_terms)
        visitor.visit(term.get());
    return visitor.result();
}

} // namespace quarn::ai::fuzzy
