/*
 * Checks the fuzzy logic classes from the bottom up: terms as polylines, variables, expressions,
 * rule sets and visitors. An expression reads the membership of its term at the current value of
 * the term's variable; a rule uses that as its strength to cut its consequent, and the rule set
 * unites the cut terms and writes one number to the output variable. Terms and variables point at
 * each other, so the tests cut these links by hand when they finish.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "quarn/ai/fuzzy/expressions.h"
#include "quarn/ai/fuzzy/ruleset.h"
#include "quarn/ai/fuzzy/term.h"
#include "quarn/ai/fuzzy/variable.h"

using namespace quarn::ai::fuzzy;
using quarn::core::RefPtr;

namespace {

struct XY
{
    double x, y;
};

std::vector<XY> pointsOf(const Term& term)
{
    std::vector<XY> out;
    for (const Point& p : term.points())
        out.push_back({p.x, p.y});
    return out;
}

void expectPoints(const Term& term, const std::vector<XY>& expected)
{
    const std::vector<XY> actual = pointsOf(term);
    // A fatal assertion leaves only this helper, which is enough to keep the loop from indexing
    // past the shorter list.
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_DOUBLE_EQ(actual[i].x, expected[i].x) << "point " << i;
        EXPECT_DOUBLE_EQ(actual[i].y, expected[i].y) << "point " << i;
    }
}

// Keeps the points in the given order, unsorted, and returns an object the caller has to take into
// a reference pointer.
Term* polyline(const std::vector<XY>& points)
{
    Term* term = new Term;
    for (const XY& p : points)
        term->addPoint(Point(p.x, p.y));
    return term;
}

} // namespace

TEST(FuzzyTerm, MembershipOfShapesAndPolylines)
{
    const RefPtr<Term> peak(new PeakTerm(0, 1, 2));
    const RefPtr<Term> right(new RightShoulderTerm(0, 1, 2));
    const RefPtr<Term> left(new LeftShoulderTerm(0, 1, 2));
    const RefPtr<Term> empty(new Term);
    const RefPtr<Term> single(polyline({{0, 1}}));
    const RefPtr<Term> backwards(polyline({{2, 1}, {0, 1}, {1, 0}}));
    // The shoulder cases pin a small tolerance at the ends: x = 2.00005 still counts as the end
    // point 2 and gives 1, while 2.0001 is outside and gives 0. A single point spans no segment
    // and gives 0 even at its own x.
    struct Case
    {
        const Term* term;
        double x, expected;
    } cases[] = {
        {peak.get(), 0, 0},
        {peak.get(), 0.5, 0.5},
        {peak.get(), 1, 1},
        {peak.get(), 1.5, 0.5},
        {peak.get(), 2, 0},
        {peak.get(), 3, 0},
        {peak.get(), -1, 0},
        {right.get(), 2, 1},
        {right.get(), 2.00005, 1},
        {right.get(), 2.0001, 0},
        {left.get(), -0.00005, 1},
        {left.get(), 0, 1},
        {left.get(), 1.5, 0.5},
        {left.get(), 2, 0},
        {empty.get(), 0, 0},
        {single.get(), 0, 0},
        // Only the left-to-right pair (0,1)-(1,0) counts until sorted.
        {backwards.get(), 0.5, 0.5},
        {backwards.get(), 1.5, 0},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(c.term->membership(c.x), c.expected, 1e-12) << "x = " << c.x;

    Term* sorted = backwards.get();
    sorted->sortPoints();
    // Sorted, the points are (0,1), (1,0), (2,1), so 1.5 now lies halfway up the last segment.
    EXPECT_NEAR(sorted->membership(1.5), 0.5, 1e-12);
}

TEST(FuzzyTerm, PointsKnowTheirTermAndRemoveMatchesExactly)
{
    RefPtr<Term> term(new PeakTerm(0, 1, 2));
    for (const Point& p : term->points())
        EXPECT_EQ(p.term, term.get());
    // Same x but another y than the peak (1, 1), so nothing is removed; both coordinates must
    // match.
    term->removePoint(Point(1, 0.5));
    EXPECT_EQ(term->points().size(), 3u);
    term->removePoint(Point(1, 1));
    expectPoints(*term, {{0, 0}, {2, 0}});

    RefPtr<Term> copy(new Term(*term));
    // Copying a term takes over the points' back links unchanged, so they still name the original
    // term.
    EXPECT_EQ(copy->points()[0].term, term.get());
}

TEST(FuzzyTerm, CombineMinimumFollowsBothTermsAndAppends)
{
    const RefPtr<Term> peak(new PeakTerm(0, 2, 4));
    const RefPtr<Term> flat(polyline({{0, 0.5}, {4, 0.5}}));
    RefPtr<Term> target(polyline({{-5, 9}}));
    // The peak rises by 0.5 per unit and crosses the flat line at x = 1 and x = 3, which become
    // points of their own. The point (-5, 9) already in the target must survive, as results are
    // appended.
    peak->combineMinimum(*flat, *target);
    expectPoints(*target, {{-5, 9}, {0, 0}, {1, 0.5}, {2, 0.5}, {3, 0.5}, {4, 0}});
    EXPECT_EQ(target->points().back().term, target.get());

    RefPtr<Term> maximum(new Term);
    peak->combineMaximum(*flat, *maximum);
    // The stored end points take part themselves, so the maximum keeps (4, 0.5).
    expectPoints(*maximum, {{0, 0.5}, {1, 0.5}, {2, 1}, {3, 0.5}, {4, 0.5}});
}

TEST(FuzzyVariable, StartsAtZeroAndListsTermsAsAdded)
{
    RefPtr<Variable> variable(new Variable("speed"));
    EXPECT_EQ(variable->value(), 0.0);
    EXPECT_EQ(Variable().value(), 0.0);
    RefPtr<Term> term(new PeakTerm(0, 1, 2));
    variable->addTerm(term.get());
    variable->addTerm(term.get());
    variable->addTerm(nullptr);
    // The null is ignored, but the same term is listed twice.
    ASSERT_EQ(variable->terms().size(), 2u);
    EXPECT_EQ(term->variable(), variable.get());
    variable->removeTerm(term.get());
    // One call removes one of the two entries, and the term keeps its link to the variable.
    EXPECT_EQ(variable->terms().size(), 1u);
    EXPECT_EQ(term->variable(), variable.get());
    variable->clearTerms();
    term->setVariable(nullptr);
}

TEST(FuzzyExpressions, EvaluateAndOrNotAndMissingParts)
{
    using namespace exprs;
    RefPtr<Variable> variable(new Variable);
    RefPtr<Term> rising(polyline({{0, 0}, {1, 1}}));
    RefPtr<Term> falling(polyline({{0, 1}, {1, 0}}));
    variable->addTerm(rising.get());
    variable->addTerm(falling.get());
    // At 0.3 the rising term gives 0.3 and the falling one 0.7. And takes the smaller, Or the
    // larger, and Not gives 1 - 0.3.
    variable->setValue(0.3);
    RefPtr<Expression> low(new Expression(rising.get()));
    RefPtr<Expression> high(new Expression(falling.get()));
    EXPECT_DOUBLE_EQ(RefPtr<Expression>(new And(low.get(), high.get()))->evaluate(), 0.3);
    EXPECT_DOUBLE_EQ(RefPtr<Expression>(new Or(low.get(), high.get()))->evaluate(), 0.7);
    EXPECT_DOUBLE_EQ(RefPtr<Expression>(new Not(low.get()))->evaluate(), 0.7);

    // A term without variable, a missing term or a missing operand count as 0.
    RefPtr<Term> loose(new PeakTerm(0, 1, 2));
    RefPtr<Expression> unlinked(new Expression(loose.get()));
    EXPECT_EQ(unlinked->evaluate(), 0.0);
    EXPECT_EQ(RefPtr<Expression>(new Not(unlinked.get()))->evaluate(), 1.0);
    EXPECT_EQ(RefPtr<Expression>(new Expression)->evaluate(), 0.0);
    EXPECT_EQ(RefPtr<Expression>(new Not)->evaluate(), 1.0);
    EXPECT_EQ(RefPtr<Expression>(new Or(nullptr, high.get()))->evaluate(), 0.7);
    EXPECT_EQ(RefPtr<Expression>(new And(nullptr, high.get()))->evaluate(), 0.0);
    variable->clearTerms();
}

TEST(FuzzyExpressions, RefusesToBecomeItsOwnOperand)
{
    using namespace exprs;
    RefPtr<And> outer(new And);
    RefPtr<Not> inner(new Not(outer.get()));
    // Both calls must leave the operand null: the first would make outer its own operand, the
    // second would close the ring outer, inner, outer. Evaluation descends through the operands
    // and would not end on such a ring.
    outer->setOperand1(outer.get());
    outer->setOperand2(inner.get());
    EXPECT_EQ(outer->operand1(), nullptr);
    EXPECT_EQ(outer->operand2(), nullptr);
    RefPtr<Or> other(new Or);
    outer->setOperand1(other.get());
    EXPECT_EQ(outer->operand1(), other.get());
    // The ring is longer here: outer holds other, and inner holds outer, so taking inner into
    // other is refused as well.
    other->setOperand2(inner.get());
    EXPECT_EQ(other->operand2(), nullptr);
    EXPECT_EQ(outer->evaluate(), 0.0);
}

namespace {

// A rule whose strength is fixed: its condition reads a variable sitting on
// a ramp from (0, 0) to (1, 1) at the strength.
struct Fixture
{
    // Must be declared before the rule set, whose initializer already uses it.
    RefPtr<Variable> output{new Variable("out")};
    RefPtr<DefaultRuleSet> rules{new DefaultRuleSet(output.get())};
    // Lets the destructor reach each input variable and the terms it holds.
    std::vector<RefPtr<Variable>> inputs;

    void add(Term* consequent, double strength)
    {
        RefPtr<Variable> input(new Variable);
        // Up to 1 the ramp's membership equals x, so an input value of 0.5 yields a strength of
        // 0.5. From 1 to 2 it stays at 1.
        RefPtr<Term> ramp(polyline({{0, 0}, {1, 1}, {2, 1}}));
        input->addTerm(ramp.get());
        input->setValue(strength);
        inputs.push_back(input);
        rules->addRule(RefPtr<Rule>(new Rule(new exprs::Expression(ramp.get()), consequent)).get());
    }
    // Cuts the links from the ramps back to their variables, so the two do not keep pointing at
    // each other.
    ~Fixture()
    {
        for (const RefPtr<Variable>& v : inputs)
            for (const TermPtr& t : v->terms())
                t->setVariable(nullptr);
    }
};

} // namespace

TEST(FuzzyRuleSet, ExecuteCutsUnitesAndDefuzzifies)
{
    {
        Fixture f;
        f.add(new PeakTerm(0, 2, 4), 1);
        f.rules->execute();
        expectPoints(*f.rules->resultTerm(), {{0, 0}, {2, 1}, {4, 0}});
        // The triangle is symmetric around 2, but the expected number is 1/1024 less. It pins the
        // approximation itself, so a change to its steps or tolerance shows up here.
        EXPECT_EQ(f.output->value(), 1.9990234375);
    }
    {
        Fixture f;
        f.add(new PeakTerm(0, 1, 2), 1);
        f.add(new PeakTerm(2, 3, 4), 0.5);
        f.rules->execute();
        expectPoints(*f.rules->resultTerm(),
                     {{0, 0}, {1, 1}, {2, 0}, {2.5, 0.5}, {3, 0.5}, {3.5, 0.5}, {4, 0}});
        // The first triangle has area 1 and the second, cut at 0.5, has 0.75. Half of 1.75 is
        // 0.875: 0.5 up to the first peak and 0.375 more up to x = 1.5.
        EXPECT_EQ(f.output->value(), 1.5);
    }
    {
        Fixture f;
        f.add(new PeakTerm(0, 1, 2), 0.5);
        f.add(new PeakTerm(1, 2, 3), 0.5);
        f.rules->execute();
        // The two cut peaks overlap into one plateau from 0.5 to 2.5, symmetric around 1.5; the
        // result is 1/4096 below that.
        EXPECT_EQ(f.output->value(), 1.499755859375);
    }
}

TEST(FuzzyRuleSet, DegenerateRuleSetsGiveZero)
{
    struct Case
    {
        const char* name;
        std::vector<std::vector<XY>> consequents;
        double strength;
    } cases[] = {
        {"no rules", {}, 1},
        {"two-point consequent", {{{0, 0}, {4, 1}}}, 1},
        {"all strengths zero", {{{0, 0}, {1, 1}, {2, 0}}, {{1, 0}, {2, 1}, {3, 0}}}, 0},
    };
    for (const Case& c : cases) {
        Fixture f;
        // Starts away from 0, so the 0 expected afterwards has to be written by execute. The
        // two-point consequent has an area, but the rule set does not use it.
        f.output->setValue(7);
        for (const std::vector<XY>& consequent : c.consequents)
            f.add(polyline(consequent), c.strength);
        f.rules->execute();
        EXPECT_EQ(f.output->value(), 0.0) << c.name;
    }

    // Null rules and rules with missing parts are skipped.
    Fixture f;
    f.rules->addRule(nullptr);
    f.rules->addRule(RefPtr<Rule>(new Rule(nullptr, new PeakTerm(0, 1, 2))).get());
    f.rules->addRule(RefPtr<Rule>(new Rule(new exprs::Expression, nullptr)).get());
    f.add(new PeakTerm(0, 2, 4), 1);
    f.rules->execute();
    // Same value as for this rule alone, so the incomplete rules before it left no trace.
    EXPECT_EQ(f.output->value(), 1.9990234375);
}

TEST(FuzzyRuleSet, WithoutOutputVariableNothingChanges)
{
    RefPtr<DefaultRuleSet> rules(new DefaultRuleSet);
    const Term* before = rules->resultTerm();
    rules->execute();
    // Compares addresses: without an output variable the result term is not even replaced.
    EXPECT_EQ(rules->resultTerm(), before);
}

TEST(FuzzyCenterOfMass, BisectsTheArea)
{
    // For the ramp to (1, 1) the area up to x is x * x / 2, so the exact bisector is the root of
    // 0.5, about 0.70711; the expected 0.70752 is again an approximation. Terms without area give
    // 0.
    struct Case
    {
        std::vector<XY> points;
        double expected;
    } cases[] = {
        {{{0, 1}, {1, 1}}, 0.5},
        {{{0, 0}, {1, 1}}, 0.70751953125},
        {{{0, 0}, {2, 1}, {4, 0}}, 1.9990234375},
        {{{0, 0}}, 0},
        {{{0, 0}, {1, 0}}, 0},
    };
    for (const Case& c : cases) {
        RefPtr<Term> term(polyline(c.points));
        EXPECT_EQ(funcs::CenterOfMass::apply(term.get()), c.expected);
    }
}

namespace {

// Records what an entity hands over: 'p' point, 't' term, 'v' variable,
// 'e' expression, '0' null.
class Recorder : public FuzzyVisitor
{
public:
    void visit(FuzzyEntity* entity) override
    {
        // Null has to be tested first: every dynamic_cast of a null pointer yields null, and it
        // would end up as 'e'.
        if (!entity)
            seen += '0';
        else if (dynamic_cast<Point*>(entity))
            seen += 'p';
        else if (dynamic_cast<Term*>(entity))
            seen += 't';
        else if (dynamic_cast<Variable*>(entity))
            seen += 'v';
        else
            seen += 'e';
    }
    // accept hands this number back to its caller, which is how the test compares it with the
    // length of the expected string.
    int result() override { return int(seen.size()); }
    std::string seen;
};

} // namespace

TEST(FuzzyEntities, AcceptHandsOverHeldEntitiesInOrder)
{
    RefPtr<Term> term(new PeakTerm(0, 1, 2));
    RefPtr<Variable> variable(new Variable);
    RefPtr<exprs::Expression> expression(new exprs::Expression(term.get()));
    RefPtr<exprs::And> both(new exprs::And(nullptr, expression.get()));
    RefPtr<Rule> rule(new Rule(nullptr, term.get()));

    // Missing parts are treated differently. The term passes on its null variable and the rule its
    // null condition, while And leaves out the operand it lacks. The term is therefore linked to
    // the variable only after this table has run.
    struct Case
    {
        FuzzyEntity* entity;
        const char* expected;
    } cases[] = {
        {term.get(), "ppp0"},
        {both.get(), "e"},
        {expression.get(), "t"},
        {rule.get(), "0t"},
    };
    for (const Case& c : cases) {
        Recorder recorder;
        EXPECT_EQ(c.entity->accept(recorder), int(std::string(c.expected).size()));
        EXPECT_EQ(recorder.seen, c.expected);
    }
    variable->addTerm(term.get());
    Recorder recorder;
    variable->accept(recorder);
    EXPECT_EQ(recorder.seen, "t");
    term->setVariable(nullptr);
}

TEST(FuzzyEntities, DumpWritesTheExpressionTree)
{
    RefPtr<exprs::Expression> bare(new exprs::Expression);
    RefPtr<exprs::Or> either(new exprs::Or(bare.get(), RefPtr<exprs::Not>(new exprs::Not(bare.get())).get()));
    testing::internal::CaptureStdout();
    either->dump();
    // How a null pointer prints depends on the standard library, so the expected text is made with
    // the same stream operator.
    const std::string nullPointer = [] {
        std::ostringstream out;
        out << static_cast<const void*>(nullptr);
        return out.str();
    }();
    const std::string line = " Expression " + nullPointer + "\n";
    // The second operand is a Not around the same expression, yet only the expression's line
    // appears: the Not adds no text of its own.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), " Or  (\n" + line + " ,\n" + line + ")\n");
}
