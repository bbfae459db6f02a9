/*
 * Checks what a caller learns when reflection fails: the exact message, the function recorded as
 * the thrower, and which exception hierarchy the error belongs to. Each table row holds a lambda
 * with a failing call; messageOf and throwerOf run it, catch what comes out and return text to
 * compare. Many lambdas borrow the test's locals by reference, so those locals, above all the
 * Owners object, must outlive the loop that runs them.
 */
#include <functional>
#include <stdexcept>

#include <gtest/gtest.h>

#include "fixture.h"
#include "quarn/core/debug/stacktrace.h"
#include "quarn/reflect/constructornotfoundexception.h"
#include "quarn/reflect/containerannotation.h"
#include "quarn/reflect/containerelementnotfoundexception.h"
#include "quarn/reflect/implementationnotfoundexception.h"
#include "quarn/reflect/instantiationofabstracttypeexception.h"
#include "quarn/reflect/methodnotfoundexception.h"
#include "quarn/reflect/property.h"
#include "quarn/reflect/propertynotfoundexception.h"
#include "quarn/reflect/propertywriteexception.h"
#include "quarn/reflect/type.h"
#include "quarn/reflect/typeconversionexception.h"
#include "quarn/reflect/unreflectedtypeexception.h"
#include "quarn/reflect/value.h"

using namespace quarn::reflect;
using namespace quarn::reflecttest;

namespace {

struct Failure
{
    const char* what;
    std::function<void()> raise;
    std::string message;
};

// Core exceptions give their bare message, while others derived from std::exception get the prefix
// "std: ". So a row also fixes the hierarchy: the method row expects "std: Method 'run' ...", and
// moving that class under the core exception would fail the comparison.
std::string messageOf(const std::function<void()>& raise)
{
    try {
        raise();
    } catch (const quarn::core::Exception& e) {
        return e.getMessage();
    } catch (const std::exception& e) {
        return std::string("std: ") + e.what();
    }
    // Matches no expected message, so a row whose call succeeds fails instead of passing silently.
    return "(nothing thrown)";
}

struct Abstract
{
    virtual ~Abstract() = default;
    virtual void f() = 0;
};
struct NoDefault
{
    // Declaring this constructor removes the implicit default one, so instantiate() without
    // arguments finds nothing to call.
    explicit NoDefault(int) {}
};

// A named circle, a null circle pointer and a container property to raise
// failures with.
struct Owners
{
    Owners()
    {
        // The write error for a named owner uses this name: 'door.open'. The Point in the test has
        // no name, so its message falls back to the type, 'quarn::reflecttest::Point::x'.
        circle.setName("door");
        // The annotation is what turns the property into a container one; the bare property in the
        // test lacks it and fails with "not readable" instead.
        container.annotationSet().getOrAddContainerAnnotation();
    }

    // Stays ahead of named, which is built from its address: members are initialised in
    // declaration order, so the circle is complete by then.
    Circle circle;
    Value named{&circle};
    Value nullCircle{static_cast<Circle*>(nullptr)};
    Property container{"children", typeOf<int>()};
};

TEST(ReflectionFailures, ExactMessages)
{
    reflectFixture();
    static bool registered = false;
    if (!registered) {
        registered = true;
        Reflector<Abstract>("quarn::reflecttest::Abstract");
        Reflector<NoDefault>("quarn::reflecttest::NoDefault").constructor<int>();
    }
    Owners owners;
    Value& named = owners.named;
    Value& nullCircle = owners.nullCircle;
    Property& container = owners.container;
    Point point;
    Value unnamed(&point);
    Property bare("bare", typeOf<int>());
    Type* circleType = typeOf<Circle>();

    // Rows with an empty capture list need no local; those with [&] use the references above. The
    // owner passed to the container and bare properties is a real circle, so the failure comes
    // from the property and not from a null object.
    const Failure failures[] = {
        {"unreflected name", [] { QUARN_THROW(UnreflectedTypeException, std::string("Foo")); },
         "Type 'Foo' was not found in type registry!"},
        {"unreflected info", [] { QUARN_THROW(UnreflectedTypeException, typeid(Point)); },
         "Request of reflection for a unreflected type 'quarn::reflecttest::Point'!"},
        {"implementation by name", [] { QUARN_THROW(ImplementationNotFoundException, std::string("Codec")); },
         "No implementation found for abstract type 'Codec'!"},
        {"implementation by info", [] { QUARN_THROW(ImplementationNotFoundException, typeid(Point)); },
         "No implementation found for type 'quarn::reflecttest::Point'!"},
        {"property not found", [] { QUARN_THROW(PropertyNotFoundException, "open", "Door"); },
         "Property 'open' not found in type 'Door'!"},
        {"write, named owner", [&] { QUARN_THROW(PropertyWriteException, named, "open"); },
         "Property 'door.open' cannot be written!"},
        {"write, unnamed owner", [&] { QUARN_THROW(PropertyWriteException, unnamed, "x"); },
         "Property 'quarn::reflecttest::Point::x' cannot be written!"},
        {"method", [] { throw MethodNotFoundException("run", "Door"); },
         "std: Method 'run' not found in type 'Door'!"},
        {"no compatible constructor", [] { throw ConstructorNotFoundException("Door"); },
         "No compatible constructor for type 'Door' found!"},
        {"no default constructor", [] { typeOf<NoDefault>()->instantiate(); },
         "No default constructor in type quarn::reflecttest::NoDefault!"},
        {"abstract", [] { typeOf<Abstract>()->instantiate(); },
         "Abstract type 'quarn::reflecttest::Abstract' cannot be instantiated!"},
        {"conversion", [] { Value(std::string("x")).getValue<int>(); },
         "Failed to convert value from 'std::string' ('std::string') to 'int'!"},
        {"convert empty", [] { Value().conversion(TypeInfoPtr::of<int>()); }, "Cannot convert empty value!"},
        {"convert empty in place", [] { Value().convert(TypeInfoPtr::of<int>()); }, "Cannot convert empty value!"},
        {"element", [] { throw ContainerElementNotFoundException(Value(7)); }, "Element not found: 7 (int)"},
        {"get container", [&] { container.getValue(named); }, "Can't get the value of container property 'children'!"},
        {"set container", [&] { container.setValue(named, Value(1)); },
         "Can't set the value of container property 'children'!"},
        {"not readable", [&] { bare.getValue(named); }, "Attempt to read property 'bare' which is not readable!"},
        {"not writable", [&] { circleType->findOwnProperty("sides")->setValue(named, Value(1)); },
         "Attempt to write property 'sides' which is not writable!"},
        {"read null", [&] { circleType->findOwnProperty("radius")->getValue(nullCircle); }, "Null pointer value"},
        {"write null", [&] { circleType->findOwnProperty("radius")->setValue(nullCircle, Value(1.0f)); },
         "Null pointer value"},
        {"read into empty", [] { Value().fromString("1"); },
         "Cannot read into an empty Value! Create a Value of the type you want to read!"},
        {"typed null", [&] { nullCircle.getReference<Circle>(); },
         "Null pointer of type quarn::reflecttest::Circle *"},
        {"incomparable", [&] { (void)(unnamed < Value(std::string("a"))); },
         "Types cannot be compared: quarn::reflecttest::Point *, std::string"},
        {"no comparator", [] { (void)(Value(Circle()) < Value(Circle())); },
         "Cannot compare values of type 'quarn::reflecttest::Circle'!"},
    };
    for (const Failure& failure : failures)
        EXPECT_EQ(messageOf(failure.raise), failure.message) << failure.what;
}

// The function the first frame of a thrown exception names.
std::string throwerOf(const std::function<void()>& raise)
{
    // Just core exceptions are caught, as they carry the stack trace; anything else leaves the
    // function and fails the test.
    try {
        raise();
    } catch (const quarn::core::Exception& e) {
        // front() on an empty list is undefined, so a missing or empty trace gets a text of its
        // own that matches no expected name.
        if (e.getStackTrace() == nullptr || e.getStackTrace()->getFrames().empty())
            return "(no frame)";
        return e.getStackTrace()->getFrames().front().description;
    }
    return "(nothing thrown)";
}

TEST(ReflectionFailures, ThrowersAreNamedWithTheirQualifiedFunction)
{
    reflectFixture();
    Owners owners;
    Value& named = owners.named;
    Value& nullCircle = owners.nullCircle;
    Property& container = owners.container;
    // The expected name is the function recorded in the first frame, not always the one called:
    // fromString fails in getReader, and getReference on a typed null fails in a detail helper.
    const struct
    {
        std::function<void()> raise;
        const char* function;
    } throwers[] = {
        {[] { Value().conversion(TypeInfoPtr::of<int>()); }, "quarn::reflect::Value::conversion"},
        {[] { Value().convert(TypeInfoPtr::of<int>()); }, "quarn::reflect::Value::convert"},
        {[] { Value().fromString("1"); }, "quarn::reflect::Value::getReader"},
        {[&] { container.getValue(named); }, "quarn::reflect::Property::getValue"},
        {[&] { container.setValue(named, Value(1)); }, "quarn::reflect::Property::setValue"},
        {[&] { nullCircle.getReference<Circle>(); }, "quarn::reflect::detail::throwTypedNullPointerException"},
    };
    for (const auto& thrower : throwers)
        EXPECT_EQ(thrower.function, throwerOf(thrower.raise));
}

TEST(ReflectionFailures, WhatAddsTheThrowLocation)
{
    try {
        QUARN_THROW(UnreflectedTypeException, std::string("Foo"));
    } catch (const quarn::core::Exception& e) {
        // getMessage() leaves the location out, which is why the table above can compare whole
        // messages; what() appends it, and here just the start of that suffix is checked.
        EXPECT_NE(std::string(e.what()).find(" (thrown from "), std::string::npos);
    }
}

TEST(ReflectionFailures, MethodNotFoundIsAStandardRuntimeError)
{
    bool caughtAsCore = false;
    bool caughtAsRuntime = false;
    try {
        // The inner handler comes first, so a core exception would stop there and leave
        // caughtAsRuntime false. Passing it by and reaching the outer one shows that the class
        // belongs to std::runtime_error and not to the core hierarchy.
        try {
            throw MethodNotFoundException("a", "b");
        } catch (const quarn::core::Exception&) {
            caughtAsCore = true;
        }
    } catch (const std::runtime_error&) {
        caughtAsRuntime = true;
    }
    EXPECT_FALSE(caughtAsCore);
    EXPECT_TRUE(caughtAsRuntime);
}

} // namespace
