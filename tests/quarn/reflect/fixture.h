/*
 * Defines a few small classes and describes them to the reflection registry, so the tests can look
 * up, create, call and convert them by name or type. reflectFixture() does the registration behind
 * a static flag, and the tests compare against the numbers, names and base links set here.
 * Changing a member, a default or a base can therefore change expected values in the tests.
 */
#pragma once

#include <ostream>
#include <string>

#include "quarn/core/refcounted.h"
#include "quarn/core/refptr.h"
#include "quarn/reflect/annotation.h"
#include "quarn/reflect/reflector.h"

// A small registered hierarchy shared by the reflection tests:
// Shape (abstract, counted) <- Circle, Square; Point is a plain value class.
namespace quarn::reflecttest {

class Shape : public quarn::core::RefCounted
{
public:
    // Counts live shapes through the constructor and destructor below. Inline, so that the source
    // files including this header share one counter.
    static inline int s_alive = 0;

    Shape() { ++s_alive; }
    ~Shape() override { --s_alive; }

    virtual float area() const = 0;
    const std::string& getName() const { return m_name; }
    void setName(const std::string& name) { m_name = name; }
    std::string describe() const { return "shape " + m_name; }

private:
    std::string m_name;
};

class Circle : public Shape
{
public:
    enum Style
    {
        STYLE_NONE = 0,
        STYLE_SOLID = 1,
        STYLE_DASHED = 4
    };

    Circle() = default;
    explicit Circle(float radius) : radius(radius) {}
    // Uses 3 in place of pi, which keeps small results exact in float: radius 3 gives 27.
    float area() const override { return 3.0f * radius * radius; }
    float scale(float factor)
    {
        radius *= factor;
        return radius;
    }
    static int count() { return 7; }

    float radius = 1.0f;
    // Const, so the property registered from it is not writable and reports itself as read-only.
    const int sides = 0;
};

class Square : public Shape
{
public:
    Square(float side, const std::string& name) : side(side) { setName(name); }
    float area() const override { return side * side; }

    float side;
};

struct Point
{
    Point() = default;
    Point(int x, int y) : x(x), y(y) {}
    // Orders by x, then by y: (1, 5) comes before (2, 0), and (1, 2) before (1, 3).
    bool operator<(const Point& other) const { return x < other.x || (x == other.x && y < other.y); }
    bool operator==(const Point& other) const { return x == other.x && y == other.y; }
    int sum() const { return x + y; }
    Point moved(int dx) const { return Point(x + dx, y); }

    int x = 0;
    int y = 0;
};

inline std::ostream& operator<<(std::ostream& out, const Point& point)
{
    return out << point.x << "," << point.y;
}

// An annotation with content, to find on types and properties.
class TagAnnotation : public quarn::reflect::Annotation
{
public:
    explicit TagAnnotation(std::string tag) : tag(std::move(tag)) {}
    std::string tag;
};

class SpecialTagAnnotation : public TagAnnotation
{
public:
    using TagAnnotation::TagAnnotation;
};

using ShapeRefPtr = quarn::core::RefPtr<Shape>;
using CircleRefPtr = quarn::core::RefPtr<Circle>;

// Registers the classes above once; every test calls it first.
inline void reflectFixture()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    using quarn::reflect::Reflector;

    Reflector<Shape>("quarn::reflecttest::Shape")
        .property("name", &Shape::getName, &Shape::setName)
        .method("area", &Shape::area)
        .method("describe", &Shape::describe)
        .annotate(new TagAnnotation("shape"))
        .refPtr();

    // Order matters in this chain: annotateProperty() applies to the property named just before
    // it, so "length" lands on radius. The priority is what lets getImplementation() prefer Circle
    // to Square as the implementation of Shape.
    Reflector<Circle>("quarn::reflecttest::Circle")
        .base<Shape>()
        .constructor<>()
        .constructor<float>({"radius"})
        .property("radius", &Circle::radius)
        .annotateProperty(new TagAnnotation("length"))
        .property("sides", &Circle::sides)
        .method("scale", &Circle::scale)
        .method("count", &Circle::count)
        .enumeration<Circle::Style>("quarn::reflecttest::Circle::Style", {{"STYLE_NONE", Circle::STYLE_NONE},
                                                                         {"STYLE_SOLID", Circle::STYLE_SOLID},
                                                                         {"STYLE_DASHED", Circle::STYLE_DASHED}})
        .priority(1.0f)
        .refPtr();

    // The parameter names follow the constructor's order, so side names the float and name the
    // string.
    Reflector<Square>("quarn::reflecttest::Square")
        .base<Shape>()
        .constructor<float, const std::string&>({"side", "name"})
        .property("side", &Square::side);

    Reflector<Point>("quarn::reflecttest::Point")
        .constructor<>()
        .constructor<int, int>({"x", "y"})
        .property("x", &Point::x)
        .property("y", &Point::y)
        .method("sum", &Point::sum)
        .method("moved", &Point::moved);

    Reflector<TagAnnotation>("quarn::reflecttest::TagAnnotation");
    Reflector<SpecialTagAnnotation>("quarn::reflecttest::SpecialTagAnnotation").base<TagAnnotation>();
}


} // namespace quarn::reflecttest
