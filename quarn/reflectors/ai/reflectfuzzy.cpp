/*
 * Registers the fuzzy logic classes: points and terms, variables, logical expressions, rules, rule
 * sets and the chart. Each function describes related classes through Reflector chains that name
 * the base, constructors, properties and methods. Lists such as a term's points or a variable's
 * terms are first added as ordinary properties, then passed to makeContainer with four lambdas
 * that read, add, remove and clear. The functions build on one another: expressions take terms,
 * and rules take both.
 */
#include <string>
#include <vector>

#include "quarn/ai/fuzzy/expressions.h"
#include "quarn/ai/fuzzy/fuzzychart.h"
#include "quarn/ai/fuzzy/rule.h"
#include "quarn/ai/fuzzy/ruleset.h"
#include "quarn/ai/fuzzy/term.h"
#include "quarn/ai/fuzzy/variable.h"
#include "quarn/objects/visual.h"
#include "quarn/reflect/reflector.h"
#include "quarn/reflect/registerrefptr.h"
#include "quarn/reflectors/ai/aireflectors.h"
#include "quarn/reflectors/assets/containeraccessors.h"

namespace quarn::aireflectors {

using namespace quarn::ai::fuzzy;
using quarn::assetsreflectors::makeContainer;
using quarn::core::RefCounted;
using quarn::reflect::Reflector;

namespace {

// Shared registration for term shapes that differ just in class and name. Shape must derive from
// Term and offer a default constructor, a copy constructor and one taking three floats in the
// order left, center, right. The "template" keywords are required because Reflector<Shape> depends
// on the parameter; without them the angle brackets would be parsed as comparisons.
template <class Shape> void reflectShape(const char* name)
{
    Reflector<Shape>(name)
        .template base<Term>()
        .template constructor<>()
        .template constructor<const Shape&>({"other"})
        .template constructor<float, float, float>({"left", "center", "right"});
}

} // namespace

// Point goes ahead of Term, which uses it as its container element, and Term goes ahead of the
// shapes that name it as their base.
void reflectFuzzyTerms()
{
    Reflector<Point>("quarn::ai::fuzzy::Point")
        .constructor<>()
        .constructor<double, double>({"x", "y"})
        .constructor<const Point&>({"other"})
        .property("x", &Point::x)
        .property("y", &Point::y);

    // Kept as a named local rather than a temporary chain, because lastProperty() has to be asked
    // for after the points property is added.
    Reflector<Term> term("quarn::ai::fuzzy::Term");
    term.base<RefCounted>()
        .constructor<>()
        .constructor<const Term&>({"other"})
        .property("name", &Term::name, &Term::setName)
        .property("variable", &Term::variable, &Term::setVariable)
        .method("addPoint", &Term::addPoint)
        .method("sortPoints", &Term::sortPoints);
    // Has a getter and no setter: the list is not replaced as a whole but changed through the
    // lambdas below. makeContainer must follow directly, since a property added in between would
    // become the last one and receive the container accessors instead.
    term.property("points", &Term::points);
    makeContainer<Term, Point>(term.lastProperty(),
                               {[](Term& owner) { return owner.points(); },
                                [](Term& owner, const Point& point) { owner.addPoint(point); },
                                [](Term& owner, const Point& point) { owner.removePoint(point); },
                                [](Term& owner) { owner.clearPoints(); }});
    // The pointer type gets its own registration because it is the element type of the terms
    // container of Variable below.
    quarn::reflect::registerRefPtr<Term>("quarn::ai::fuzzy::TermPtr");

    reflectShape<PeakTerm>("quarn::ai::fuzzy::PeakTerm");
    reflectShape<LeftShoulderTerm>("quarn::ai::fuzzy::LeftShoulderTerm");
    reflectShape<RightShoulderTerm>("quarn::ai::fuzzy::RightShoulderTerm");

    Reflector<Variable> variable("quarn::ai::fuzzy::Variable");
    variable.base<RefCounted>()
        .constructor<>()
        .constructor<std::string>({"name"})
        .constructor<const Variable&>({"other"})
        .property("name", &Variable::name, &Variable::setName)
        .property("value", &Variable::value, &Variable::setValue);
    variable.property("terms", &Variable::terms);
    // Elements travel as TermPtr, while the add and remove methods of Variable are called with the
    // raw pointer, hence the get() calls.
    makeContainer<Variable, TermPtr>(variable.lastProperty(),
                                     {[](Variable& owner) { return owner.terms(); },
                                      [](Variable& owner, const TermPtr& t) { owner.addTerm(t.get()); },
                                      [](Variable& owner, const TermPtr& t) { owner.removeTerm(t.get()); },
                                      [](Variable& owner) { owner.clearTerms(); }});
}

// The using directive stays inside this function, so short names such as And, Or and Not do not
// spread to the rest of the file; reflectFuzzyRules writes exprs::Expression in full.
void reflectFuzzyExpressions()
{
    using namespace quarn::ai::fuzzy::exprs;
    Reflector<Expression>("quarn::ai::fuzzy::exprs::Expression")
        .base<RefCounted>()
        .constructor<>()
        .constructor<Term*>({"term"})
        .property("term", &Expression::term, &Expression::setTerm);
    // A binary node can be built whole from two expressions, or built empty and filled through
    // operand1 and operand2. Or below follows the same pattern.
    Reflector<And>("quarn::ai::fuzzy::exprs::And")
        .base<Expression>()
        .constructor<>()
        .constructor<Expression*, Expression*>({"expr1", "expr2"})
        .constructor<const And&>({"other"})
        .property("operand1", &And::operand1, &And::setOperand1)
        .property("operand2", &And::operand2, &And::setOperand2);
    Reflector<Or>("quarn::ai::fuzzy::exprs::Or")
        .base<Expression>()
        .constructor<>()
        .constructor<Expression*, Expression*>({"expr1", "expr2"})
        .constructor<const Or&>({"other"})
        .property("operand1", &Or::operand1, &Or::setOperand1)
        .property("operand2", &Or::operand2, &Or::setOperand2);
    // Takes a single operand and, unlike And and Or, registers no copy constructor.
    Reflector<Not>("quarn::ai::fuzzy::exprs::Not")
        .base<Expression>()
        .constructor<>()
        .constructor<Expression*>({"expr"})
        .property("operand", &Not::operand, &Not::setOperand);
}

void reflectFuzzyRules()
{
    Reflector<Rule>("quarn::ai::fuzzy::Rule")
        .base<RefCounted>()
        .constructor<>()
        .constructor<exprs::Expression*, Term*>({"expr", "term"})
        .constructor<const Rule&>({"other"})
        .property("term", &Rule::term, &Rule::setTerm)
        .property("operation", &Rule::operation, &Rule::setOperation);
    quarn::reflect::registerRefPtr<Rule>("quarn::ai::fuzzy::RuleRefPtr");

    // No constructor is registered for this base class; creation by reflection goes through
    // DefaultRuleSet below, with or without a variable.
    Reflector<BaseRuleSet> base("quarn::ai::fuzzy::BaseRuleSet");
    base.base<RefCounted>()
        .property("variable", &BaseRuleSet::variable, &BaseRuleSet::setVariable)
        .method("resultTerm", &BaseRuleSet::resultTerm)
        .method("execute", &BaseRuleSet::execute);
    base.property("rules", &BaseRuleSet::rules);
    // The lambdas are written against BaseRuleSet, so they rely on nothing that DefaultRuleSet
    // adds.
    makeContainer<BaseRuleSet, RuleRefPtr>(
        base.lastProperty(), {[](BaseRuleSet& owner) { return owner.rules(); },
                              [](BaseRuleSet& owner, const RuleRefPtr& r) { owner.addRule(r.get()); },
                              [](BaseRuleSet& owner, const RuleRefPtr& r) { owner.removeRule(r.get()); },
                              [](BaseRuleSet& owner) { owner.clearRules(); }});
    quarn::reflect::registerRefPtr<BaseRuleSet>("quarn::ai::fuzzy::BaseRuleSetPtr");

    Reflector<DefaultRuleSet>("quarn::ai::fuzzy::DefaultRuleSet")
        .base<BaseRuleSet>()
        .constructor<>()
        .constructor<Variable*>({"variable"});
}

void reflectFuzzyChart()
{
    // A chart is created from a term or from another chart; no default constructor is registered,
    // so a caller needs one of these at hand.
    Reflector<FuzzyChart>("quarn::ai::fuzzy::FuzzyChart")
        .base<quarn::objects::Visual>()
        .constructor<Term*>({"term"})
        .constructor<const FuzzyChart&>({"other"})
        .property("term", &FuzzyChart::term, &FuzzyChart::setTerm)
        .property("divider", &FuzzyChart::divider, &FuzzyChart::setDivider);
}

} // namespace quarn::aireflectors
