/*
 * Treats a term as a polyline over x: membership interpolates along it, and combine builds the
 * minimum or maximum of two such lines. Interpolation needs points in ascending x; addPoint
 * appends without sorting, so points added out of order call for sortPoints. combine collects the
 * corners of both lines, the other line's height at each corner and the crossings, then folds
 * points of nearly equal x into one.
 */
#include "quarn/ai/fuzzy/term.h"

#include <algorithm>
#include <cmath>

#include "quarn/ai/fuzzy/variable.h"

namespace quarn::ai::fuzzy {

namespace {

// Abscissas and slopes closer than this count as the same.
constexpr double EPSILON = 1.1920928955078125e-07;

} // namespace

Term::Term(const Term& other)
    : quarn::core::RefCounted(other), FuzzyEntity(other), m_points(other.m_points),
      m_variable(other.m_variable), m_name(other.m_name)
{
}

Term::~Term() = default;

void Term::addPoint(const Point& point)
{
    Point added = point;
    added.term = this;
    m_points.push_back(added);
}

void Term::sortPoints()
{
    std::sort(m_points.begin(), m_points.end(), [](const Point& a, const Point& b) { return a.x < b.x; });
}

void Term::removePoint(const Point& point)
{
    auto it = std::find_if(m_points.begin(), m_points.end(),
                           [&](const Point& p) { return p.x == point.x && p.y == point.y; });
    if (it != m_points.end())
        m_points.erase(it);
}

double Term::membership(double x) const
{
    // A segment owns its left end but not its right, so the last point's x gives 0 and a
    // zero-width segment is never chosen, which keeps the division valid. From (2, 1) to (6, 0), x
    // = 3 gives 0.75.
    for (std::size_t i = 0; i + 1 < m_points.size(); ++i) {
        const Point& p0 = m_points[i];
        const Point& p1 = m_points[i + 1];
        if (p0.x <= x && x < p1.x)
            return p0.y + (p1.y - p0.y) / (p1.x - p0.x) * (x - p0.x);
    }
    return 0.0;
}

void Term::setVariable(Variable* variable)
{
    m_variable = variable;
}

int Term::accept(FuzzyVisitor& visitor)
{
    for (Point& point : m_points)
        visitor.visit(&point);
    visitor.visit(m_variable.get());
    return visitor.result();
}

bool intersectSegments(const Point& p0, const Point& p1, const Point& q0, const Point& q1, Point& crossing)
{
    double a = p0.x, b = p0.y, c = p1.x, d = p1.y;
    double e = q0.x, f = q0.y, g = q1.x, h = q1.y;
    if (a > c) {
        std::swap(a, c);
        std::swap(b, d);
    }
    if (e > g) {
        std::swap(e, g);
        std::swap(f, h);
    }
    if (c < e || g < a)
        return false;
    // A segment of zero width has no slope and crosses nothing.
    if (c == a || g == e)
        return false;
    const double l = (d - b) / (c - a);
    const double m = (h - f) / (g - e);
    // Parallel segments, even overlapping ones, report no crossing; combine takes their ends from
    // the corner points.
    if (std::fabs(l - m) <= EPSILON)
        return false;
    // Solves (x - a) * l + b = (x - e) * m + f. For (0, 0) to (2, 2) against (0, 2) to (2, 0), l =
    // 1 and m = -1 give x = 1.
    const double x = (a * l - b - e * m + f) / (l - m);
    if (x < a || x > c || x < e || x > g)
        return false;
    crossing.x = x;
    crossing.y = (x - a) * l + b;
    return true;
}

void intersections(const Term& first, const Term& second, Term::PointList& output)
{
    const Term::PointList& p = first.points();
    const Term::PointList& q = second.points();
    if (p.size() < 2 || q.size() < 2)
        return;
    for (std::size_t i = 0; i + 1 < p.size(); ++i) {
        for (std::size_t j = 0; j + 1 < q.size(); ++j) {
            Point crossing;
            if (intersectSegments(p[i], p[i + 1], q[j], q[j + 1], crossing))
                output.push_back(crossing);
        }
    }
}

template <class Operator> void Term::combine(const Term& other, Term& target, Operator op) const
{
    // This is 1 for minimum and 0 for maximum, so it does not affect the result as long as heights
    // lie in 0 to 1.
    const double neutral = 1.0 - op(0.0, 1.0);
    PointList candidates;
    // The two lines change places at a crossing; without a point there the result would cut the
    // corner.
    intersections(other, *this, candidates);
    const PointList otherPoints = other.m_points;
    const PointList ownPoints = m_points;
    for (const Point& q : otherPoints) {
        candidates.push_back(q);
        candidates.emplace_back(q.x, membership(q.x));
    }
    for (const Point& q : ownPoints) {
        candidates.push_back(q);
        candidates.emplace_back(q.x, other.membership(q.x));
    }
    std::sort(candidates.begin(), candidates.end(), [](const Point& a, const Point& b) { return a.x < b.x; });
    std::size_t i = 0;
    while (i < candidates.size()) {
        const double x0 = candidates[i].x;
        double value = neutral;
        // Measured from the group's first x, so a run of close points cannot chain on without
        // limit.
        while (i < candidates.size() && std::fabs(candidates[i].x - x0) <= EPSILON) {
            value = op(value, candidates[i].y);
            ++i;
        }
        target.addPoint(Point(x0, value));
    }
}

void Term::combineMinimum(const Term& other, Term& target) const
{
    combine(other, target, [](double a, double b) { return std::min(a, b); });
}

void Term::combineMaximum(const Term& other, Term& target) const
{
    combine(other, target, [](double a, double b) { return std::max(a, b); });
}

// Expects left <= center <= right, since nothing sorts the points here.
PeakTerm::PeakTerm(double left, double center, double right)
{
    addPoint(Point(left, 0.0));
    addPoint(Point(center, 1.0));
    addPoint(Point(right, 0.0));
}

// The extra outer point lets the plateau reach the range's end under the
// half-open segment rule of membership.
LeftShoulderTerm::LeftShoulderTerm(double left, double center, double right)
{
    addPoint(Point(left - 0.0001, 1.0));
    addPoint(Point(left, 1.0));
    addPoint(Point(center, 1.0));
    addPoint(Point(right, 0.0));
}

// With 0, 1 and 2 the membership at x = 2 is 1, as 2 starts the last segment; from 2.0001 on it is
// 0.
RightShoulderTerm::RightShoulderTerm(double left, double center, double right)
{
    addPoint(Point(left, 0.0));
    addPoint(Point(center, 1.0));
    addPoint(Point(right, 1.0));
    addPoint(Point(right + 0.0001, 1.0));
}

} // namespace quarn::ai::fuzzy
