/*
 * Checks Value, the box that holds a copy, a reference, a raw pointer or a counting smart pointer
 * of some reflected type. The tests follow a box from its storage, with a primary holder and
 * sometimes a view of the object behind it, to typed access through getPointer, getReference and
 * getValue. They then cover who owns the object, null and empty boxes, constness, casts between
 * registered bases, comparison and text. Most use the fixture's shapes and points; a few register
 * classes of their own, once per process.
 */
#include "quarn/reflect/value.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixture.h"
#include "quarn/reflect/reflector.h"
#include "quarn/reflect/type.h"
#include "quarn/reflect/typeconversionexception.h"

using namespace quarn::reflect;
using namespace quarn::reflecttest;

namespace {

class ValueTest : public ::testing::Test
{
protected:
    void SetUp() override { reflectFixture(); }
};

// An empty value has no storage, so the null test comes first and the answer is false.
template <class X>
bool primaryIs(const Value& value)
{
    return value.storage() && value.storage()->primary()->is<X>();
}

// The view may be missing even when storage exists, as with a boxed reference, and that also
// counts as false.
template <class X>
bool viewIs(const Value& value)
{
    return value.storage() && value.storage()->view() && value.storage()->view()->is<X>();
}

TEST_F(ValueTest, EmptyValue)
{
    Value value;
    EXPECT_TRUE(value.empty());
    EXPECT_EQ(value.type(), TypeRegistry::instance().voidType());
    EXPECT_EQ(value.dynamicType(), value.type());
    EXPECT_EQ(value.toString(), "");
    EXPECT_TRUE(value.equals(Value()));
    EXPECT_FALSE(value.isNullPointer());
    // Asking an empty value for a pointer gives null, and for a smart pointer gives a null one;
    // neither throws, unlike the references and copies tested further down.
    EXPECT_EQ(value.getPointer<int>(), nullptr);
    EXPECT_FALSE(value.getValue<CircleRefPtr>());
}

TEST_F(ValueTest, BoxesEachFormInItsOwnStorageClasses)
{
    int number = 5;
    const int& constNumber = number;
    // The constructor copies the number, fromReference keeps an alias of it, and a pointer is
    // boxed as a pointer.
    Value copy(number);
    Value reference = Value::fromReference(number);
    Value constReference = Value::fromReference(constNumber);
    Value pointer(&number);
    Value constPointer(&constNumber);

    // A copy and a pointer both get a view that refers to the object itself. A boxed reference
    // already is that, so it needs no view.
    EXPECT_TRUE(primaryIs<int>(copy) && viewIs<int&>(copy));
    EXPECT_TRUE(primaryIs<int&>(reference) && !reference.storage()->view());
    EXPECT_TRUE(primaryIs<const int&>(constReference) && !constReference.storage()->view());
    EXPECT_TRUE(primaryIs<int*>(pointer) && viewIs<int&>(pointer));
    EXPECT_TRUE(primaryIs<const int*>(constPointer) && viewIs<const int&>(constPointer));
    EXPECT_FALSE(primaryIs<const int&>(reference)) << "T& and const T& are different classes";

    EXPECT_EQ(copy.type(), typeOf<int>());
    EXPECT_EQ(reference.type(), typeOf<int&>());
    EXPECT_EQ(constReference.type(), typeOf<const int&>());
    EXPECT_EQ(pointer.type(), typeOf<int*>());
    EXPECT_EQ(constPointer.type(), typeOf<const int*>());
    EXPECT_NE(reference.type(), constReference.type());
    EXPECT_EQ(reference.getAddress(), constReference.getAddress());
    // The address of a pointer box is that of the object pointed to, not of the pointer variable.
    EXPECT_EQ(pointer.getAddress(), &number);
}

TEST_F(ValueTest, CopyBoxOwnsItsObject)
{
    Value value(5);
    Value clone(value);
    EXPECT_NE(value.getAddress(), clone.getAddress());
    // The storage reports null when it knows no more exact type than the static one; the value
    // then answers with the static type.
    EXPECT_EQ(value.storage()->getDynamicType(), nullptr);
    EXPECT_EQ(value.dynamicType(), typeOf<int>());

    value.getReference<int>() = 6; // writes into the value's own copy
    EXPECT_EQ(value.getValue<int>(), 6);
    EXPECT_EQ(clone.getValue<int>(), 5);

    Value text(std::string("a"));
    Value textClone = text;
    text.getReference<std::string>() += "b";
    EXPECT_EQ(textClone.getValue<std::string>(), "a");
}

// Small data lives inside the value and big data on the heap: moving,
// assigning and re-filling must leave every value viewing its own copy.
TEST_F(ValueTest, MovedAndReassignedValuesViewTheirOwnCopies)
{
    // At this length a string in the common libraries keeps its characters in a separate buffer,
    // so a copy that shared the buffer would show up.
    const std::string longText(100, 'x');
    // The typed reference must lead to the same place as getAddress. A view left pointing into the
    // storage of another value would fail here. ASSERT_EQ leaves just the lambda, so the test
    // itself goes on.
    auto expectOwnPoint = [](const Value& value, int x) {
        ASSERT_EQ(value.type(), typeOf<Point>());
        EXPECT_EQ(&value.getReference<Point>(), value.getAddress());
        EXPECT_EQ(value.getValue<Point>().x, x);
    };

    Value source(Point(1, 2));
    Value moved(std::move(source));
    // A moved-from value is truly empty and not just unspecified, so its type is void again.
    EXPECT_TRUE(source.empty());
    EXPECT_EQ(source.type(), TypeRegistry::instance().voidType());
    expectOwnPoint(moved, 1);

    Value text(longText);
    Value target(Point(3, 4));
    target = text; // small to big
    EXPECT_EQ(target.getValue<std::string>(), longText);
    target = moved; // big to small
    expectOwnPoint(target, 1);
    target = std::move(text);
    EXPECT_EQ(target.getValue<std::string>(), longText);
    target = std::move(moved);
    expectOwnPoint(target, 1);

    // Re-filled from an object it holds itself.
    target.emplace(target.getReference<Point>().moved(5));
    // The point held x = 1 and moved(5) makes it 6.
    expectOwnPoint(target, 6);
    // The argument lies inside the storage being replaced, so emplace must copy it before the old
    // object is destroyed.
    target.emplace(target.getReference<Point>());
    expectOwnPoint(target, 6);
    Value big(longText);
    big.emplace(big.getReference<std::string>());
    EXPECT_EQ(big.getValue<std::string>(), longText);

    // A growing array moves its values around.
    std::vector<Value> values;
    // Nothing is reserved, so the vector reallocates several times on the way to 40 and the values
    // inside change their addresses.
    for (int i = 0; i < 40; ++i)
        values.emplace_back(Point(i, 0));
    for (int i = 0; i < 40; ++i)
        expectOwnPoint(values[static_cast<std::size_t>(i)], i);
}

TEST_F(ValueTest, PointerBoxesReferToTheObject)
{
    Circle circle;
    Value value(&circle);
    // Copying a pointer box copies the pointer alone, so a write through the clone reaches the
    // original circle.
    Value clone = value;
    EXPECT_EQ(clone.getPointer<Circle>(), &circle);
    clone.getReference<Circle>().radius = 9.0f;
    EXPECT_FLOAT_EQ(circle.radius, 9.0f);
}

TEST_F(ValueTest, NullPointers)
{
    int* none = nullptr;
    Value value(none);
    // A null pointer is still a typed value, so it is not empty, and its view exists although
    // there is nothing behind it.
    EXPECT_FALSE(value.empty());
    EXPECT_TRUE(value.isNullPointer());
    EXPECT_EQ(value.storage()->getDynamicType(), nullptr);
    ASSERT_TRUE(viewIs<int&>(value));
    EXPECT_EQ(value.getPointer<int>(), nullptr);

    // Handlers are tried in order: a TypeConversionException is picked out first as the wrong
    // kind, and another quarn::core::Exception goes on to the message check. Null is thus reported
    // as null and not as a failed conversion.
    auto expectNull = [](auto&& access) {
        try {
            access();
            ADD_FAILURE() << "no exception";
        } catch (const TypeConversionException&) {
            ADD_FAILURE() << "wrong exception";
        } catch (const quarn::core::Exception& e) {
            EXPECT_EQ(e.getMessage(), "Null pointer of type int *");
        }
    };
    // A reference or a copy needs an object, so these throw, whereas getPointer above simply
    // returns null.
    expectNull([&] { value.getReference<int>(); });
    expectNull([&] { value.getReference<const int>(); });
    expectNull([&] { value.getValue<int>(); });

    const int* constNone = nullptr;
    Value constValue(constNone);
    try {
        // The message gives the boxed pointer type, const included, and not the type that was
        // asked for.
        constValue.getValue<int>();
        ADD_FAILURE() << "no exception";
    } catch (const quarn::core::Exception& e) {
        EXPECT_EQ(e.getMessage(), "Null pointer of type const int *");
    }
}

TEST_F(ValueTest, DynamicTypeOfBaseReferences)
{
    Circle circle;
    Shape& shape = circle;
    Value reference = Value::fromReference(shape);
    Value pointer(&shape);
    EXPECT_EQ(reference.type(), typeOf<Shape&>());
    // The static type is the boxed form, Shape& or Shape*, while the dynamic type is the plain
    // class of the object behind it.
    EXPECT_EQ(reference.dynamicType(), typeOf<Circle>());
    EXPECT_EQ(pointer.type(), typeOf<Shape*>());
    EXPECT_EQ(pointer.dynamicType(), typeOf<Circle>());

    // A class the registry never heard of leaves the static type in charge.
    struct Unknown : Circle
    {
    } unknown;
    Value unknownValue(static_cast<Shape*>(&unknown));
    // The object's exact class has to be known to the registry. Unknown derives from Circle, yet
    // the answer is not Circle but the static Shape*.
    EXPECT_EQ(unknownValue.storage()->getDynamicType(), nullptr);
    EXPECT_EQ(unknownValue.dynamicType(), typeOf<Shape*>());
}

TEST_F(ValueTest, TypedAccessKeepsConst)
{
    int number = 3;
    const int& constNumber = number;
    Value constReference = Value::fromReference(constNumber);
    Value constPointer(&constNumber);
    for (const Value* value : {&constReference, &constPointer}) {
        EXPECT_EQ(value->getPointer<const int>(), &number);
        EXPECT_EQ(&value->getReference<const int>(), &number);
        // A copy cannot change the original, so constness does not stand in its way; the two calls
        // below would expose the original for writing and throw.
        EXPECT_EQ(value->getValue<int>(), 3);
        EXPECT_THROW(value->getPointer<int>(), TypeConversionException);
        EXPECT_THROW(value->getReference<int>(), TypeConversionException);
    }
    // Non-const forms serve every shape.
    Value reference = Value::fromReference(number);
    // Constness can be added on access, so a non-const box serves both forms.
    EXPECT_EQ(reference.getPointer<int>(), &number);
    EXPECT_EQ(reference.getPointer<const int>(), &number);
    EXPECT_EQ(&reference.getReference<const int>(), &number);
}

TEST_F(ValueTest, EmptyValueAccessFailsForReferencesAndCopies)
{
    Value value;
    // The unary plus turns each lambda into a plain function pointer. Without it the three would
    // have different types and the braced list could not be looped over.
    for (auto access : {+[](const Value& v) { v.getReference<int>(); }, +[](const Value& v) { v.getReference<const int>(); },
                        +[](const Value& v) { v.getValue<int>(); }}) {
        try {
            access(value);
            ADD_FAILURE() << "no exception";
        } catch (const TypeConversionException& e) {
            EXPECT_EQ(e.getMessage(), "Cannot convert empty value!");
        }
    }
}

TEST_F(ValueTest, ReadsBackObjectsEveryWay)
{
    Circle circle(2.0f);
    Value byPointer(&circle);
    Value byReference = Value::fromReference(circle);
    // A pointer box and a reference box must behave the same here, and both lead to the original
    // circle, not to a copy.
    for (const Value* value : {&byPointer, &byReference}) {
        EXPECT_EQ(value->getPointer<Circle>(), &circle);
        EXPECT_EQ(value->getPointer<const Circle>(), &circle);
        EXPECT_EQ(&value->getReference<Circle>(), &circle);
        Circle copy = value->getValue<Circle>();
        EXPECT_FLOAT_EQ(copy.radius, 2.0f);
        // Point is unrelated to Circle, so the request throws and does not return a default
        // object.
        EXPECT_THROW(value->getValue<Point>(), TypeConversionException);
    }
}

TEST_F(ValueTest, UpcastsThroughRegisteredBases)
{
    Circle circle;
    Value value(&circle);
    // This works through the base registered for Circle; the C++ inheritance alone would not be
    // visible to reflection.
    EXPECT_EQ(value.getPointer<Shape>(), &circle);
    EXPECT_EQ(value.getPointer<const Shape>(), &circle);
    EXPECT_EQ(&value.getReference<Shape>(), &circle);
    // Down again from a base pointer, checked against the object's class.
    Value base(static_cast<Shape*>(&circle));
    EXPECT_EQ(base.getPointer<Circle>(), &circle);
    // The box says Shape*, but the object is a Circle, so the downcast to Square is refused.
    EXPECT_THROW(base.getPointer<Square>(), TypeConversionException);
}

// The counted part sits behind another base, so the counted object's
// address differs from the object's own.
struct Tagged
{
    // The virtual destructor makes the class polymorphic. Since Tagged comes first among the
    // bases, the RefCounted part sits behind it at another address.
    virtual ~Tagged() = default;
    int tag = 7;
};
class Mixed : public Tagged, public quarn::core::RefCounted
{
};
class MixedChild : public Mixed
{
};
// Same bases as Mixed, but its registration leaves RefCounted out, so reflection has no way to the
// counted part.
class Unregistered : public Tagged, public quarn::core::RefCounted
{
};

TEST_F(ValueTest, FindsTheCountedObjectBehindOtherBases)
{
    static bool registered = false;
    if (!registered) {
        registered = true;
        Reflector<Mixed>("quarn::reflecttest::Mixed").base<quarn::core::RefCounted>();
        Reflector<MixedChild>("quarn::reflecttest::MixedChild").base<Mixed>();
        Reflector<Unregistered>("quarn::reflecttest::Unregistered");
    }
    // MixedChild names just Mixed as its base and gets the cast through it.
    EXPECT_NE(typeOf<MixedChild>()->refCountedCast(), nullptr) << "inherited through a counted base";
    EXPECT_EQ(typeOf<Unregistered>()->refCountedCast(), nullptr) << "no counted base registered";

    Mixed mixed;
    MixedChild child;
    Unregistered unregistered;
    quarn::core::RefCounted* counted = &mixed;
    // Confirms that the two addresses really differ, or the checks below would prove nothing. The
    // casts to void* matter: comparing the typed pointers would adjust one of them and find them
    // equal.
    ASSERT_NE(static_cast<void*>(counted), static_cast<void*>(&mixed));
    // These objects live on the stack, which works because a raw pointer box takes no reference
    // and so does not delete them.
    EXPECT_EQ(Value(&mixed).getRefCounted(), counted);
    EXPECT_EQ(Value(static_cast<const Mixed*>(&mixed)).getRefCounted(), counted);
    EXPECT_EQ(Value::fromReference(mixed).getRefCounted(), counted);
    EXPECT_EQ(Value(&child).getRefCounted(), static_cast<quarn::core::RefCounted*>(&child));
    // Boxed as a Mixed* although the object is a MixedChild, and the result is still the counted
    // part of that object.
    EXPECT_EQ(Value(static_cast<Mixed*>(&child)).getRefCounted(), static_cast<quarn::core::RefCounted*>(&child));
    // Null has to stay null; shifting it by the offset of the base would give a bad pointer that
    // looks valid.
    EXPECT_EQ(Value(static_cast<Mixed*>(nullptr)).getRefCounted(), nullptr);
    EXPECT_EQ(Value(&unregistered).getRefCounted(), nullptr) << "a counted base unknown to reflection stays unknown";
    EXPECT_EQ(Value(42).getRefCounted(), nullptr);
}

TEST_F(ValueTest, RefPtrBoxesHoldAReference)
{
    // The count is followed step by step: held makes 1, value 2, clone 3 and out 4. When the inner
    // block ends, clone and out let go and 2 remain.
    Circle* circle = new Circle;
    {
        CircleRefPtr held(circle);
        EXPECT_EQ(circle->getReferenceCount(), 1);
        Value value(held);
        EXPECT_EQ(circle->getReferenceCount(), 2);
        EXPECT_EQ(value.type(), typeOf<CircleRefPtr>());
        EXPECT_EQ(value.dynamicType(), typeOf<Circle>());
        // The address is that of the circle, not of the smart pointer stored in the box.
        EXPECT_EQ(value.getAddress(), circle);
        {
            Value clone = value;
            EXPECT_EQ(circle->getReferenceCount(), 3);
            CircleRefPtr out = clone.getValue<CircleRefPtr>();
            EXPECT_EQ(out.get(), circle);
            EXPECT_EQ(circle->getReferenceCount(), 4);
        }
        EXPECT_EQ(circle->getReferenceCount(), 2);
    }
    // The pointer form gives a new counting pointer to the same object.
    int alive = Shape::s_alive;
    Circle* plain = new Circle;
    Value pointer(plain);
    {
        CircleRefPtr out = pointer.getValue<CircleRefPtr>();
        // The raw pointer box adds nothing, so out is the single owner. When it goes the circle
        // goes too, and pointer must not be used after that.
        EXPECT_EQ(plain->getReferenceCount(), 1);
    }
    EXPECT_EQ(Shape::s_alive, alive) << "the last reference deleted it";
    EXPECT_EQ(Shape::s_alive, alive);
}

TEST_F(ValueTest, EqualityIdentityAndOrder)
{
    EXPECT_TRUE(Value(3).equals(Value(3)));
    EXPECT_FALSE(Value(3).equals(Value(4)));
    EXPECT_TRUE(Value(3) < Value(4));
    EXPECT_EQ(Value(4).compare(Value(3)), 1);
    EXPECT_EQ(Value(3).compare(Value(3)), 0);
    // Both points have x = 1, so y decides, and 2 before 3 gives -1.
    EXPECT_EQ(Value(Point(1, 2)).compare(Value(Point(1, 3))), -1);
    EXPECT_FALSE(Value(3).equals(Value(std::string("3")))) << "unrelated types are unequal";

    Circle circle;
    Value a(&circle);
    Value b = Value::fromReference(circle);
    // Identity goes by the object, so a pointer box and a reference box of one circle are the
    // same.
    EXPECT_TRUE(Value::isSame(a, b));
    EXPECT_TRUE(a.equals(b)) << "same object, even without comparator";
    int number = 1;
    try {
        // A boxed pointer and a boxed copy do not compare even though an int is behind both.
        // Ordering throws here, whereas equals answers false for unrelated types above.
        Value(&number).compare(Value(1));
        ADD_FAILURE() << "no exception";
    } catch (const quarn::core::Exception& e) {
        EXPECT_EQ(e.getMessage(), "Types cannot be compared: int, int");
    }
}

TEST_F(ValueTest, TextForms)
{
    EXPECT_EQ(Value(42).toString(), "42");
    EXPECT_EQ(Value(Point(1, 2)).toString(), "1,2");
    Value text(std::string("x"));
    // Reading works like stream extraction and stops at the first blank, so just "hello" arrives.
    text.fromString("hello world");
    EXPECT_EQ(text.getValue<std::string>(), "hello");
    Value number(7);
    // Text that is no number leaves the old 7 in place and does not throw.
    number.fromString("abc");
    EXPECT_EQ(number.getValue<int>(), 7);

    Circle* none = nullptr;
    // A null pointer prints its class and does not try to print properties, which would need an
    // object.
    EXPECT_EQ(Value(none).toString(), "NULL (quarn::reflecttest::Circle)");
    Circle circle(2.0f);
    circle.setName("c");
    std::string printed = Value(&circle).toString();
    // Just the part before the first " (" is compared, as this test does not fix what follows it.
    EXPECT_EQ(printed.substr(0, printed.find(" (")), "quarn::reflecttest::Circle");
    // The newline in the search text makes the match exact, so a radius of 2.5 would not pass for
    // 2.
    EXPECT_NE(printed.find("radius=2\n"), std::string::npos) << printed;
    EXPECT_NE(printed.find("name=c\n"), std::string::npos) << printed;
}

TEST_F(ValueTest, CloneValueUsesACopyConstructorOrNothing)
{
    // cloneValue goes through the registered constructors, unlike copying the Value itself, which
    // duplicates a Point without one. Finding none, it returns an empty value and does not throw.
    Value copy = Value(Point(1, 2)).cloneValue();
    EXPECT_TRUE(copy.empty()) << "Point registers no constructor from a Point";
}

} // namespace
