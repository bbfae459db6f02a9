/*
 * Pairs a condition with the term it implies; either may be replaced or null. A rule computes
 * nothing itself: RuleSet::execute evaluates the operation and hands the term to its implication,
 * skipping a rule that lacks either.
 */
#pragma once

#include "quarn/ai/fuzzy/expressions.h"
#include "quarn/ai/fuzzy/fuzzyentity.h"
#include "quarn/ai/fuzzy/term.h"
#include "quarn/core/refcounted.h"
#include "quarn/core/refptr.h"

namespace quarn::ai::fuzzy {

// When the operation holds, the output variable takes the term.
class Rule : public quarn::core::RefCounted, public FuzzyEntity
{
public:
    Rule() = default;
    Rule(exprs::Expression* expr, Term* term) : m_operation(expr), m_term(term) {}
    // A copy shares the expression and the term with its source.
    Rule(const Rule& other) = default;

    exprs::Expression* operation() const { return m_operation.get(); }
    void setOperation(exprs::Expression* operation) { m_operation = operation; }
    Term* term() const { return m_term.get(); }
    void setTerm(Term* term) { m_term = term; }

    int accept(FuzzyVisitor& visitor) override;

private:
    exprs::ExpressionRefPtr m_operation;
    TermPtr m_term;
};

using RuleRefPtr = quarn::core::RefPtr<Rule>;

} // namespace quarn::ai::fuzzy
