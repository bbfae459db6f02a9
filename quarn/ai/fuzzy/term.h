#pragma once

#include <string>
#include <vector>

#include "quarn/ai/fuzzy/fuzzyentity.h"
#include "quarn/core/refcounted.h"
#include "quarn/core/refptr.h"

namespace quarn::ai::fuzzy {

class Term;
class Variable;

class Point : public FuzzyEntity
{
public:
    Point() = default;
    Point(double x, double y) : x(x), y(y) {}

    bool operator==(const Point& other) const { return x == other.x && y == other.y && term == other.term; }

    Term* term = nullptr;
    double x = 0.0;
    double y = 0.0;
};

// A membership function given as a polyline of points.
class Term : public quarn::core::RefCounted, public FuzzyEntity
{
public:
    using PointList = std::vector<Point>;

    Term() = default;
    Term(const Term& other);
    ~Term() override;

    void addPoint(const Point& point);
    void sortPoints();
    void removePoint(const Point& point);
    void clearPoints() { m_points.clear(); }
    const PointList& points() const { return m_points; }

    // Linear interpolation over the first pair of points with
    // left.x <= x < right.x; 0 when none holds x.
    double membership(double x) const;

    Variable* variable() const { return m_variable.get(); }
    void setVariable(Variable* variable);
    const std::string& name() const { return m_name; }
    void setName(const std::string& name) { m_name = name; }

    // Append to target the pointwise minimum/maximum of this term and other.
    void combineMinimum(const Term& other, Term& target) const;
    void combineMaximum(const Term& other, Term& target) const;

    int accept(FuzzyVisitor& visitor) override;

private:
    template <class Operator> void combine(const Term& other, Term& target, Operator op) const;

    PointList m_points;
    quarn::core::RefPtr<Variable> m_variable;
    std::string m_name = "unnamed term";
};

using TermPtr = quarn::core::RefPtr<Term>;

// The crossing of the segments (a,b)-(c,d) and (e,f)-(g,h), if any.
bool intersectSegments(const Point& p0, const Point& p1, const Point& q0, const Point& q1, Point& crossing);
// Appends every crossing of a segment of first with one of second.
void intersections(const Term& first, const Term& second, Term::PointList& output);

class PeakTerm : public Term
{
public:
    PeakTerm() = default;
    PeakTerm(double left, double center, double right);
};

class LeftShoulderTerm : public Term
{
public:
    LeftShoulderTerm() = default;
    LeftShoulderTerm(double left, double center, double right);
};

class RightShoulderTerm : public Term
{
public:
    RightShoulderTerm() = default;
    RightShoulderTerm(double left, double center, double right);
};

} // namespace quarn::ai::fuzzy
