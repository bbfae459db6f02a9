/*
 * Supplies the two steps that RuleSet::execute runs around its union of terms. Cut limits a rule's
 * term to the rule's strength, and CenterOfMass turns the united polyline into one number. Both
 * expect points in ascending x.
 */
#include "quarn/ai/fuzzy/ruleset.h"

#include <algorithm>
#include <cmath>

namespace quarn::ai::fuzzy {

namespace {

constexpr double EPSILON = 1.1920928955078125e-07;

// Adds a triangle to the rectangle below it. From (0, 0.5) to (2, 1) that is 0.5 + 1 = 1.5.
double segmentArea(double a, double b, double c, double d)
{
    return std::fabs(b - d) * (c - a) * 0.5 + std::min(b, d) * (c - a);
}

} // namespace

namespace funcs {

void Cut::apply(const Term* term, Term& target, double strength)
{
    if (!term || term->points().size() < 3)
        return;
    Term clip;
    clip.addPoint(Point(term->points().front().x, strength));
    clip.addPoint(Point(term->points().back().x, strength));
    clip.combineMinimum(*term, target);
}

double CenterOfMass::apply(const Term* term)
{
    if (!term || term->points().size() < 2)
        return 0.0;
    const Term::PointList& points = term->points();
    double total = 0.0;
    for (std::size_t i = 0; i + 1 < points.size(); ++i)
        total += segmentArea(points[i].x, points[i].y, points[i + 1].x, points[i + 1].y);
    if (std::fabs(total) <= EPSILON)
        return 0.0;
    const double half = total * 0.5;
    double before = 0.0;
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        const double a = points[i].x, b = points[i].y;
        const double c = points[i + 1].x, d = points[i + 1].y;
        const double area = segmentArea(a, b, c, d);
        // With a positive total, a zero-width segment is passed over here, so the slope below does
        // not divide by zero.
        if (before + area < half) {
            before += area;
            continue;
        }
        const double wanted = half - before;
        const double s = (d - b) / (c - a);
        double lo = a, hi = c, g = a + (c - a) * 0.5;
        // Each step halves the remaining interval, so g ends within 1/2048 of the segment's width
        // of the wanted split.
        for (int step = 0; step < 10; ++step) {
            const double y = s * (g - a) + b;
            const double part = segmentArea(a, b, g, y);
            if (part > wanted) {
                hi = g;
                g = g + (lo - g) * 0.5;
            } else if (part < wanted) {
                lo = g;
                g = g + (hi - g) * 0.5;
            } else {
                break;
            }
        }
        return g;
    }
    return 0.0;
}

} // namespace funcs

// Removes the first match only; a rule added twice stays once.
void BaseRuleSet::removeRule(Rule* rule)
{
    auto it = std::find_if(m_rules.begin(), m_rules.end(),
                           [&](const RuleRefPtr& entry) { return entry.get() == rule; });
    if (it != m_rules.end())
        m_rules.erase(it);
}

int BaseRuleSet::accept(FuzzyVisitor& visitor)
{
    for (const RuleRefPtr& rule : m_rules)
        visitor.visit(rule.get());
    visitor.visit(m_resultTerm.get());
    return visitor.result();
}

} // namespace quarn::ai::fuzzy
