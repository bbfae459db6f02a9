/*
 * Checks what registration leaves behind: types found by name with their bases, variants, members
 * and annotations, and constructors, methods and properties that work on boxed objects. The test
 * fixture makes sure the classes are registered; a test then looks a member up on a Type, invokes
 * it through Value arguments and compares the C++ object or the returned Value. The types are
 * shared by the whole process, so the tests that add bases or swap an accessor put the type back
 * before they end.
 */
#include "quarn/reflect/reflector.h"

#include <stdexcept>

#include <gtest/gtest.h>

#include "fixture.h"
#include "quarn/reflect/constructor.h"
#include "quarn/reflect/method.h"
#include "quarn/reflect/property.h"
#include "quarn/reflect/typeregistry.h"
#include "quarn/reflect/value.h"

using namespace quarn::reflect;
using namespace quarn::reflecttest;

namespace {

class ReflectorTest : public ::testing::Test
{
protected:
    void SetUp() override { reflectFixture(); }

    static Type* named(const char* name)
    {
        Type* type = TypeRegistry::instance().getTypeByName(name);
        // EXPECT rather than ASSERT, because ASSERT needs a function returning void. A null
        // therefore comes back to the caller after the failure is recorded.
        EXPECT_NE(type, nullptr) << name;
        return type;
    }
};

TEST_F(ReflectorTest, RegistersNamedTypesWithVariantsMembersAndBases)
{
    Type* circle = named("quarn::reflecttest::Circle");
    Type* shape = named("quarn::reflecttest::Shape");
    EXPECT_EQ(circle, typeOf<Circle>());
    EXPECT_TRUE(circle->isRegistered());
    ASSERT_EQ(circle->bases().size(), 1u);
    EXPECT_EQ(circle->bases()[0], shape);
    EXPECT_TRUE(shape->isAbstract());
    EXPECT_FALSE(circle->isAbstract());

    // The four variants carry the name and refer back to the type.
    for (Type* variant : {typeOf<Circle*>(), typeOf<const Circle*>(), typeOf<Circle&>(), typeOf<const Circle&>()}) {
        EXPECT_EQ(variant->name(), "quarn::reflecttest::Circle");
        EXPECT_EQ(variant->referencedType(), circle);
    }
    EXPECT_EQ(circle->pointerType(), typeOf<Circle*>());
    EXPECT_EQ(circle->constReferenceType(), typeOf<const Circle&>());
    EXPECT_EQ(typeOf<const Circle*>()->toString(), "const quarn::reflecttest::Circle *");
    EXPECT_EQ(typeOf<Circle&>()->toString(), "quarn::reflecttest::Circle &");

    EXPECT_NE(circle->findOwnMethod("scale"), nullptr);
    // Circle overrides area() in C++, but only Shape registers it, so the own-member search misses
    // it and the inherited lookup below finds it.
    EXPECT_EQ(circle->findOwnMethod("area"), nullptr);
    // Left empty: these lookups find members by name through the type and its bases without an
    // object.
    Value object;
    EXPECT_NE(circle->getMethod(object, "area"), nullptr) << "inherited";
    EXPECT_NE(circle->getProperty(object, "name"), nullptr) << "inherited";
    EXPECT_TRUE(circle->getMethod(object, "count")->isStatic());
    EXPECT_FALSE(circle->getMethod(object, "scale")->isStatic());
}

TEST_F(ReflectorTest, CreatesObjectsByTypeName)
{
    Value made = named("quarn::reflecttest::Circle")->instantiate();
    EXPECT_EQ(made.type(), typeOf<Circle*>());
    EXPECT_EQ(made.dynamicType(), typeOf<Circle>());
    CircleRefPtr circle = made.getValue<CircleRefPtr>();
    ASSERT_TRUE(circle);
    EXPECT_FLOAT_EQ(circle->radius, 1.0f);

    Type* square = named("quarn::reflecttest::Square");
    Value arguments[] = {Value(2.5f), Value(std::string("tile"))};
    Constructor* constructor = square->findConstructor(arguments, 2);
    ASSERT_NE(constructor, nullptr);
    EXPECT_EQ(constructor->parameters()[0].name(), "side");
    EXPECT_EQ(constructor->parameters()[1].name(), "name");
    Value result;
    constructor->invoke(result, arguments, 2);
    quarn::core::RefPtr<Square> shape = result.getValue<quarn::core::RefPtr<Square>>();
    EXPECT_EQ(shape->getName(), "tile");
    EXPECT_FLOAT_EQ(shape->area(), 6.25f);
}

TEST_F(ReflectorTest, PicksTheConstructorByArguments)
{
    Type* circle = typeOf<Circle>();
    // C++ has no arrays of length zero, so one unused slot stands here and the count 0 is what the
    // search sees.
    Value none[1];
    EXPECT_EQ(circle->findConstructor(none, 0)->parameters().size(), 0u);
    Value exact[] = {Value(2.0f)};
    EXPECT_EQ(circle->findConstructor(exact, 1)->parameters().size(), 1u);
    Value convertible[] = {Value(3)}; // int converts to float
    EXPECT_EQ(circle->findConstructor(convertible, 1)->parameters().size(), 1u);
    Value unrelated[] = {Value(std::string("x"))};
    EXPECT_EQ(circle->findConstructor(unrelated, 1), nullptr);
}

TEST_F(ReflectorTest, FindsImplementationsOfABase)
{
    TypeRegistry& registry = TypeRegistry::instance();
    std::vector<Type*> implementations;
    registry.getImplementations(implementations, typeOf<Shape>());
    // Shape is abstract and is not among its implementations, so there are two here but three
    // derived types below.
    ASSERT_EQ(implementations.size(), 2u);
    EXPECT_NE(std::find(implementations.begin(), implementations.end(), typeOf<Circle>()), implementations.end());
    EXPECT_NE(std::find(implementations.begin(), implementations.end(), typeOf<Square>()), implementations.end());
    // The circle has the higher priority.
    EXPECT_EQ(registry.getImplementation(TypeInfoPtr::of<Shape>()), typeOf<Circle>());
    std::vector<Type*> derived = registry.getDerivedTypes(typeOf<Shape>());
    EXPECT_EQ(derived.size(), 3u) << "the base itself is derived from itself";
}

// Loaders ask for the same derived types once per file, and the answer is
// kept; it must follow every change of the hierarchy all the same.
TEST_F(ReflectorTest, DerivedTypesFollowBasesAddedAndRemoved)
{
    struct Hexagon
    {
    };
    TypeRegistry& registry = TypeRegistry::instance();
    Type* shape = typeOf<Shape>();
    // The lambda asks again at each use, so a kept answer that misses a change shows up in the
    // next count.
    const auto derivedCount = [&] { return registry.getDerivedTypes(shape).size(); };
    // Shape, Circle and Square. This first call also gives the registry an answer to keep before
    // the hierarchy changes.
    ASSERT_EQ(derivedCount(), 3u);
    Type* hexagon = registry.getTypeByInfo(TypeInfoPtr::of<Hexagon>());
    EXPECT_EQ(derivedCount(), 3u) << "a type with no bases derives from nothing";
    hexagon->addBase(shape);
    EXPECT_EQ(derivedCount(), 4u);
    hexagon->removeBase(shape);
    EXPECT_EQ(derivedCount(), 3u);
    hexagon->addBase(typeOf<Circle>());
    EXPECT_EQ(derivedCount(), 4u) << "a base's base counts";
    // Also restores the hierarchy: a Hexagon left under Shape would upset the counts in
    // FindsImplementationsOfABase.
    hexagon->clearBases();
    EXPECT_EQ(derivedCount(), 3u);
}

TEST_F(ReflectorTest, InvokesMethodsVirtuallyAndStatically)
{
    Circle circle(2.0f);
    Value object(&circle);
    Value result;
    Value factor[] = {Value(1.5f)};
    // The boxed pointer leads to circle itself, so 2 * 1.5 = 3 appears both in the result and in
    // the radius.
    typeOf<Circle>()->getMethod(object, "scale")->invoke(result, object, factor, 1);
    EXPECT_FLOAT_EQ(result.getValue<float>(), 3.0f);
    EXPECT_FLOAT_EQ(circle.radius, 3.0f);

    // Declared on the base, runs the override.
    Value asShape(static_cast<Shape*>(&circle));
    // area() runs with the radius 3 left by scale: 3 * 3 * 3 = 27.
    typeOf<Shape>()->getMethod(asShape, "area")->invoke(result, asShape, nullptr, 0);
    EXPECT_FLOAT_EQ(result.getValue<float>(), 27.0f);

    // A static method needs no object, so an empty Value is enough.
    typeOf<Circle>()->getMethod(object, "count")->invoke(result, Value(), nullptr, 0);
    EXPECT_EQ(result.getValue<int>(), 7);

    Value point(Point(1, 2));
    Value dx[] = {Value(10)};
    typeOf<Point>()->getMethod(point, "moved")->invoke(result, point, dx, 1);
    EXPECT_EQ(result.getValue<Point>(), Point(11, 2));
}

TEST_F(ReflectorTest, MethodTextAndArgumentCount)
{
    Value object;
    Method* scale = typeOf<Circle>()->getMethod(object, "scale");
    EXPECT_EQ(scale->toString(), "float scale(float)");
    Type* square = typeOf<Square>();
    EXPECT_EQ(square->constructors()[0]->parameters()[1].type()->toString(), "const std::string &");
    Circle circle;
    Value result;
    // scale takes one argument and gets none. The radius checked next still has its default 1, so
    // the call was refused before the method ran.
    EXPECT_THROW(scale->invoke(result, Value(&circle), nullptr, 0), quarn::core::Exception);
    EXPECT_FLOAT_EQ(circle.radius, 1.0f);
}

TEST_F(ReflectorTest, ReadsAndWritesProperties)
{
    Circle circle(2.0f);
    Value object(&circle);
    Property* radius = typeOf<Circle>()->getProperty(object, "radius");
    EXPECT_FLOAT_EQ(radius->getValue(object).getValue<float>(), 2.0f);
    radius->setValue(object, Value(4)); // converted to float
    EXPECT_FLOAT_EQ(circle.radius, 4.0f);

    Property* name = typeOf<Circle>()->getProperty(object, "name");
    name->setValue(object, Value(std::string("wheel")));
    EXPECT_EQ(circle.getName(), "wheel");
    EXPECT_EQ(name->getValue(object).getValue<std::string>(), "wheel");
    // The type is the one getName returns, a const reference, not plain std::string.
    EXPECT_EQ(name->type(), typeOf<const std::string&>());

    Property* sides = typeOf<Circle>()->getProperty(object, "sides");
    EXPECT_TRUE(sides->isReadOnly());
    EXPECT_FALSE(radius->isReadOnly());
    EXPECT_EQ(Symbol::makePrettyName(radius->name()), radius->prettyName());
}

TEST_F(ReflectorTest, KeepsAnnotationsOnTypesAndProperties)
{
    Type* shape = typeOf<Shape>();
    ASSERT_EQ(shape->annotationSet().numberOfAnnotations(), 1);
    auto* tag = dynamic_cast<TagAnnotation*>(shape->annotationSet().getAnnotation(typeOf<TagAnnotation>()));
    ASSERT_NE(tag, nullptr);
    EXPECT_EQ(tag->tag, "shape");
    // The lookup does not hand out a base annotation for a derived type: the shape has a
    // TagAnnotation, which is no SpecialTagAnnotation.
    EXPECT_EQ(shape->annotationSet().getAnnotation(typeOf<SpecialTagAnnotation>()), nullptr);

    Value object;
    Property* radius = typeOf<Circle>()->getProperty(object, "radius");
    auto* length = dynamic_cast<TagAnnotation*>(radius->annotationSet().annotationAt(0));
    ASSERT_NE(length, nullptr);
    EXPECT_EQ(length->tag, "length");
    EXPECT_EQ(radius->annotationSet().annotationAt(1), nullptr);
}

TEST_F(ReflectorTest, DestroysOnlyWhatItMayDelete)
{
    Value point(new Point(1, 1));
    typeOf<Point>()->destructor()->destroy(point); // would leak otherwise
    Value circle(new Circle);
    try {
        // Circle is reference counted through Shape, so destroy() throws and leaves the object
        // alive. The delete at the end is then what frees it.
        typeOf<Circle>()->destructor()->destroy(circle);
        ADD_FAILURE() << "counted objects belong to their references";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Destructor of type 'quarn::reflecttest::Circle' is inaccessible!");
    }
    delete circle.getPointer<Circle>();
}

TEST_F(ReflectorTest, RegisteringAMemberTwiceKeepsTheFirst)
{
    Reflector<Point> again("quarn::reflecttest::Point");
    // A second Reflector for the same class works on the existing type. The name x now reads y, so
    // the Point (3, 4) gives 4.
    again.property("x", &Point::y);
    Value point(Point(3, 4));
    // The first "x" stays, now configured with the second accessor.
    EXPECT_EQ(typeOf<Point>()->properties().count("x"), 1u);
    Property* x = typeOf<Point>()->getProperty(point, "x");
    EXPECT_EQ(x->getValue(point).getValue<int>(), 4);
    // Puts the first accessor back, since the type is shared with the other tests. The pointer
    // fetched before stays usable, because the property is reconfigured and not replaced.
    again.property("x", &Point::x);
    EXPECT_EQ(x->getValue(point).getValue<int>(), 3);
}

} // namespace
