#pragma once

#include <vector>

#include "quarn/ai/fuzzy/fuzzyentity.h"
#include "quarn/ai/fuzzy/rule.h"
#include "quarn/ai/fuzzy/term.h"
#include "quarn/ai/fuzzy/variable.h"
#include "quarn/core/refcounted.h"
#include "quarn/core/refptr.h"

namespace quarn::ai::fuzzy {

namespace funcs {

// Implication: the term clipped at the height of the rule's strength.
struct Cut
{
    static void apply(const Term* term, Term& target, double strength);
};

// Defuzzification: the abscissa that halves the area under the polyline,
// found by ten bisection steps inside the segment that holds the half.
struct CenterOfMass
{
    static double apply(const Term* term);
};

} // namespace funcs

// Rules for one output variable; execute writes the variable's crisp value.
class BaseRuleSet : public quarn::core::RefCounted, public FuzzyEntity
{
public:
    using RuleList = std::vector<RuleRefPtr>;

    BaseRuleSet() : m_resultTerm(new Term) {}
    explicit BaseRuleSet(Variable* variable) : m_variable(variable), m_resultTerm(new Term) {}

    void addRule(Rule* rule) { m_rules.emplace_back(rule); }
    void removeRule(Rule* rule);
    void clearRules() { m_rules.clear(); }
    const RuleList& rules() const { return m_rules; }

    Variable* variable() const { return m_variable.get(); }
    void setVariable(Variable* variable) { m_variable = variable; }
    const Term* resultTerm() const { return m_resultTerm.get(); }

    virtual void execute() = 0;

    int accept(FuzzyVisitor& visitor) override;

protected:
    RuleList m_rules;
    VariableRefPtr m_variable;
    TermPtr m_resultTerm;
};

using BaseRuleSetPtr = quarn::core::RefPtr<BaseRuleSet>;

template <class Implication, class Defuzzification> class RuleSet : public BaseRuleSet
{
public:
    RuleSet() = default;
    explicit RuleSet(Variable* variable) : BaseRuleSet(variable) {}

    // Cuts every rule's term at its strength, unites the cuts by maximum and
    // defuzzifies the union. Null rules, and rules without an operation or a
    // term, are skipped.
    void execute() override
    {
        if (!m_variable)
            return;
        m_resultTerm = new Term;
        bool first = true;
        for (const RuleRefPtr& rule : m_rules) {
            if (!rule || !rule->operation() || !rule->term())
                continue;
            const double strength = rule->operation()->evaluate();
            TermPtr cut(new Term);
            Implication::apply(rule->term(), *cut, strength);
            if (first) {
                m_resultTerm = cut;
                first = false;
                continue;
            }
            TermPtr merged(new Term);
            cut->combineMaximum(*m_resultTerm, *merged);
            m_resultTerm = merged;
        }
        m_variable->setValue(Defuzzification::apply(m_resultTerm.get()));
    }
};

using DefaultRuleSet = RuleSet<funcs::Cut, funcs::CenterOfMass>;

} // namespace quarn::ai::fuzzy
