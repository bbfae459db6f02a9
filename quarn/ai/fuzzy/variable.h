#pragma once

#include <string>
#include <vector>

#include "quarn/ai/fuzzy/fuzzyentity.h"
#include "quarn/ai/fuzzy/term.h"
#include "quarn/core/refcounted.h"
#include "quarn/core/refptr.h"

namespace quarn::ai::fuzzy {

// A linguistic variable: its terms and a crisp value.
class Variable : public quarn::core::RefCounted, public FuzzyEntity
{
public:
    using TermList = std::vector<TermPtr>;

    Variable() = default;
    explicit Variable(const std::string& name) : m_name(name) {}
    Variable(const Variable& other) = default;

    // Links the term to this variable, then lists it; null terms are ignored.
    void addTerm(Term* term);
    void removeTerm(Term* term);
    void clearTerms() { m_terms.clear(); }
    const TermList& terms() const { return m_terms; }

    double value() const { return m_value; }
    void setValue(double value) { m_value = value; }
    const std::string& name() const { return m_name; }
    void setName(const std::string& name) { m_name = name; }

    int accept(FuzzyVisitor& visitor) override;

private:
    TermList m_terms;
    // Defined from the start so that a rule read before any assignment is
    // reproducible.
    double m_value = 0.0;
    std::string m_name = "unnamed variable";
};

using VariableRefPtr = quarn::core::RefPtr<Variable>;

} // namespace quarn::ai::fuzzy
