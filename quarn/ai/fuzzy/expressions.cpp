/*
 * Evaluates a tree of fuzzy conditions by recursion: a plain Expression looks up its variable's
 * current value in its term, while And and Or take the smaller or larger of their operands'
 * results. Operand setters go through acceptsOperand, which asks the candidate whether it already
 * leads back here, so links made this way form no loop and the recursion can end.
 */
#include "quarn/ai/fuzzy/expressions.h"

#include <algorithm>
#include <iostream>

#include "quarn/ai/fuzzy/variable.h"
#include "quarn/core/logger.h"

namespace quarn::ai::fuzzy::exprs {

void Expression::dump()
{
    const void* link = m_term ? static_cast<const void*>(&m_term) : nullptr;
    std::cout << " Expression " << link << "\n";
}

double Expression::evaluate()
{
    if (!m_term || !m_term->variable())
        return 0.0;
    return m_term->membership(m_term->variable()->value());
}

int Expression::accept(FuzzyVisitor& visitor)
{
    if (m_term)
        visitor.visit(m_term.get());
    return visitor.result();
}

// Null passes, which lets a setter clear an operand. If n is already an operand of a,
// a->reaches(n) is true and n.setOperand(a) is refused.
bool Expression::acceptsOperand(Expression* operand) const
{
    if (operand && operand->reaches(this)) {
        QUARN_LOG(LOG_WARNING) << "Fuzzy expression not linked: it would become its own operand."
                               << std::endl;
        return false;
    }
    return true;
}

BinaryExpression::BinaryExpression(Expression* expr1, Expression* expr2)
{
    setOperand1(expr1);
    setOperand2(expr2);
}

// The copy shares the operands. No loop check is needed, as nothing can reach a new object yet.
BinaryExpression::BinaryExpression(const BinaryExpression& other)
    : Expression(other), m_operand1(other.m_operand1), m_operand2(other.m_operand2)
{
}

// A refused operand leaves the previous one in place.
void BinaryExpression::setOperand1(Expression* operand)
{
    if (acceptsOperand(operand))
        m_operand1 = operand;
}

void BinaryExpression::setOperand2(Expression* operand)
{
    if (acceptsOperand(operand))
        m_operand2 = operand;
}

bool BinaryExpression::reaches(const Expression* other) const
{
    return other == this || (m_operand1 && m_operand1->reaches(other)) ||
           (m_operand2 && m_operand2->reaches(other));
}

int BinaryExpression::accept(FuzzyVisitor& visitor)
{
    if (m_operand1)
        visitor.visit(m_operand1.get());
    if (m_operand2)
        visitor.visit(m_operand2.get());
    return visitor.result();
}

void BinaryExpression::dumpAs(const char* name)
{
    std::cout << " " << name << "  (\n";
    if (m_operand1)
        m_operand1->dump();
    std::cout << " ,\n";
    if (m_operand2)
        m_operand2->dump();
    std::cout << ")\n";
}

double And::evaluate()
{
    // Both sides are evaluated whatever the first result is; 0.3 and 0.7 give 0.3.
    const double second = valueOf(operand2());
    const double first = valueOf(operand1());
    return first > second ? second : first;
}

double Or::evaluate()
{
    const double second = valueOf(operand2());
    const double first = valueOf(operand1());
    return first < second ? second : first;
}

void Not::setOperand(Expression* operand)
{
    if (acceptsOperand(operand))
        m_operand = operand;
}

bool Not::reaches(const Expression* other) const
{
    return other == this || (m_operand && m_operand->reaches(other));
}

// Shows the direct operand only; going deeper is up to the visitor.
int Not::accept(FuzzyVisitor& visitor)
{
    if (m_operand)
        visitor.visit(m_operand.get());
    return visitor.result();
}

} // namespace quarn::ai::fuzzy::exprs
