#pragma once

#include "quarn/ai/fuzzy/fuzzyentity.h"
#include "quarn/ai/fuzzy/term.h"
#include "quarn/core/refcounted.h"
#include "quarn/core/refptr.h"

namespace quarn::ai::fuzzy::exprs {

class Expression;
using ExpressionRefPtr = quarn::core::RefPtr<Expression>;

// How true "the term's variable is in the term" is; missing parts count as 0.
class Expression : public quarn::core::RefCounted, public FuzzyEntity
{
public:
    Expression() = default;
    explicit Expression(Term* term) : m_term(term) {}

    virtual void dump();
    virtual double evaluate();

    Term* term() const { return m_term.get(); }
    void setTerm(Term* term) { m_term = term; }

    // True when other is this expression or is reachable through its
    // operands: linking it in as an operand would make a loop.
    virtual bool reaches(const Expression* other) const { return other == this; }

    int accept(FuzzyVisitor& visitor) override;

protected:
    // Evaluates an operand; a missing one counts as 0.
    static double valueOf(Expression* operand) { return operand ? operand->evaluate() : 0.0; }
    // Refuses an operand that already reaches this expression.
    bool acceptsOperand(Expression* operand) const;

private:
    TermPtr m_term;
};

// A pair of operands; the base of And and Or.
class BinaryExpression : public Expression
{
public:
    BinaryExpression() = default;
    BinaryExpression(Expression* expr1, Expression* expr2);
    BinaryExpression(const BinaryExpression& other);

    Expression* operand1() const { return m_operand1.get(); }
    Expression* operand2() const { return m_operand2.get(); }
    // A link that would make the expression its own operand is logged and refused.
    void setOperand1(Expression* operand);
    void setOperand2(Expression* operand);

    bool reaches(const Expression* other) const override;
    int accept(FuzzyVisitor& visitor) override;

protected:
    void dumpAs(const char* name);

private:
    ExpressionRefPtr m_operand1;
    ExpressionRefPtr m_operand2;
};

class And : public BinaryExpression
{
public:
    using BinaryExpression::BinaryExpression;
    void dump() override { dumpAs("And"); }
    double evaluate() override;
};

class Or : public BinaryExpression
{
public:
    using BinaryExpression::BinaryExpression;
    void dump() override { dumpAs("Or"); }
    double evaluate() override;
};

class Not : public Expression
{
public:
    Not() = default;
    explicit Not(Expression* expr) { setOperand(expr); }

    double evaluate() override { return 1.0 - valueOf(m_operand.get()); }

    Expression* operand() const { return m_operand.get(); }
    void setOperand(Expression* operand);

    bool reaches(const Expression* other) const override;
    int accept(FuzzyVisitor& visitor) override;

private:
    ExpressionRefPtr m_operand;
};

} // namespace quarn::ai::fuzzy::exprs
